#include "settings/win32/registry_settings_store.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "common/win32/system_error.h"
#include "common/win32/wide_text.h"
#include "settings/win32/all_or_nothing_save.h"

namespace pressomat::win32 {
namespace {

std::wstring keyPath(const std::string& app, const std::string& section) {
  return L"Software\\" + widen(app) + L"\\" + widen(section);
}

// Closes the key on every way out.
class OpenKey {
 public:
  OpenKey() = default;
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  ~OpenKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  HKEY* out() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// A string value (with or without expansion) as UTF-8; nullopt when the
// value is of another type or cannot be read.
std::optional<std::string> readString(HKEY key, const std::wstring& name) {
  DWORD type = 0;
  DWORD bytes = 0;
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS)
    return std::nullopt;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
  std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
  DWORD filled = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                       &filled) != ERROR_SUCCESS)
    return std::nullopt;
  // The stored text may or may not end in a null; stop at the first one.
  std::wstring text(buffer.data(), filled / sizeof(wchar_t));
  text = text.substr(0, text.find(L'\0'));
  return narrowToUtf8(text);
}

// "the registry refused HKEY_CURRENT_USER\<path> (error 5: Access is denied.)"
std::string refusal(const std::wstring& path, LSTATUS error) {
  return "the registry refused HKEY_CURRENT_USER\\" + narrowToUtf8(path) + " (" +
         systemErrorText(static_cast<unsigned long>(error)) + ")";
}

// The registry calls of one save, each value by its place in the save.
class RegistrySlots final : public SaveSlots {
 public:
  RegistrySlots(const std::vector<RegistrySettingsStore::Write>& writes, std::string& problem)
      : writes_(writes), problem_(problem) {}

  std::size_t count() const override { return writes_.size(); }

  std::optional<EarlierValue> read(std::size_t slot) override {
    const std::wstring path = pathOf(slot);
    OpenKey settings;
    const LSTATUS opened =
        RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, settings.out());
    if (opened == ERROR_FILE_NOT_FOUND) return EarlierValue{};
    if (opened != ERROR_SUCCESS) return refused(path, opened);
    const std::wstring name = widen(writes_[slot].key);
    EarlierValue earlier;
    DWORD type = 0;
    DWORD bytes = 0;
    LSTATUS queried =
        RegQueryValueExW(settings.get(), name.c_str(), nullptr, &type, nullptr, &bytes);
    if (queried == ERROR_FILE_NOT_FOUND) return EarlierValue{};
    if (queried == ERROR_SUCCESS) {
      earlier.bytes.resize(bytes);
      queried = RegQueryValueExW(settings.get(), name.c_str(), nullptr, &type, earlier.bytes.data(),
                                 &bytes);
    }
    if (queried != ERROR_SUCCESS) return refused(path + L"\\" + name, queried);
    earlier.present = true;
    earlier.type = type;
    earlier.bytes.resize(bytes);
    return earlier;
  }

  bool write(std::size_t slot) override {
    const std::wstring text = widen(writes_[slot].value);
    return set(slot, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
               static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }

  bool restore(std::size_t slot, const EarlierValue& earlier) override {
    if (earlier.present)
      return set(slot, earlier.type, earlier.bytes.data(),
                 static_cast<DWORD>(earlier.bytes.size()));
    OpenKey settings;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, pathOf(slot).c_str(), 0, KEY_SET_VALUE, settings.out()) !=
        ERROR_SUCCESS)
      return false;
    const LSTATUS deleted = RegDeleteValueW(settings.get(), widen(writes_[slot].key).c_str());
    return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
  }

 private:
  std::wstring pathOf(std::size_t slot) const {
    return keyPath(writes_[slot].app, writes_[slot].section);
  }

  std::nullopt_t refused(const std::wstring& path, LSTATUS error) {
    problem_ = refusal(path, error);
    return std::nullopt;
  }
  bool refusedWrite(const std::wstring& path, LSTATUS error) {
    problem_ = refusal(path, error);
    return false;
  }

  bool set(std::size_t slot, DWORD type, const BYTE* data, DWORD bytes) {
    const std::wstring path = pathOf(slot);
    OpenKey settings;
    const LSTATUS created =
        RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, settings.out(), nullptr);
    if (created != ERROR_SUCCESS) return refusedWrite(path, created);
    const std::wstring name = widen(writes_[slot].key);
    const LSTATUS stored = RegSetValueExW(settings.get(), name.c_str(), 0, type, data, bytes);
    if (stored != ERROR_SUCCESS) return refusedWrite(path + L"\\" + name, stored);
    return true;
  }

  const std::vector<RegistrySettingsStore::Write>& writes_;
  std::string& problem_;
};

}  // namespace

std::optional<std::string> RegistrySettingsStore::readSetting(const std::string& app,
                                                              const std::string& section,
                                                              const std::string& key,
                                                              int defaultValue) {
  OpenKey settings;
  const LSTATUS opened = RegOpenKeyExW(HKEY_CURRENT_USER, keyPath(app, section).c_str(), 0,
                                       KEY_QUERY_VALUE, settings.out());
  if (opened == ERROR_FILE_NOT_FOUND) return std::to_string(defaultValue);
  if (opened != ERROR_SUCCESS) return std::nullopt;
  const std::wstring name = widen(key);
  const LSTATUS present =
      RegQueryValueExW(settings.get(), name.c_str(), nullptr, nullptr, nullptr, nullptr);
  if (present == ERROR_FILE_NOT_FOUND) return std::to_string(defaultValue);
  return readString(settings.get(), name);
}

bool RegistrySettingsStore::writeSetting(const std::string& app, const std::string& section,
                                         const std::string& key, const std::string& value) {
  for (Write& gathered : gathered_) {
    if (gathered.app == app && gathered.section == section && gathered.key == key) {
      gathered.value = value;
      return true;
    }
  }
  gathered_.push_back({app, section, key, value});
  return true;
}

bool RegistrySettingsStore::finishWrites() {
  const std::vector<Write> writes = std::exchange(gathered_, {});
  std::string problem;
  RegistrySlots slots(writes, problem);
  const SaveOutcome outcome = saveAllOrNothing(slots);
  nextStart_ = outcome == SaveOutcome::mixed ? NextStartChoices::mixed : NextStartChoices::savedBefore;
  if (outcome == SaveOutcome::allWritten) return true;
  lastProblem_ = problem;
  return false;
}

}  // namespace pressomat::win32
