#include "settings/win32/registry_settings_store.h"

#include <windows.h>

#include <iterator>
#include <string>
#include <vector>

#include "common/win32/wide_text.h"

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
  wchar_t text[256] = {};
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, static_cast<DWORD>(error), 0, text,
                                      static_cast<DWORD>(std::size(text)), nullptr);
  std::wstring reason(text, length);
  while (!reason.empty() && (reason.back() == L'\r' || reason.back() == L'\n')) reason.pop_back();
  std::string words = "the registry refused HKEY_CURRENT_USER\\" + narrowToUtf8(path) + " (error " +
                      std::to_string(error);
  if (!reason.empty()) words += ": " + narrowToUtf8(reason);
  return words + ")";
}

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
  OpenKey settings;
  const LSTATUS created =
      RegCreateKeyExW(HKEY_CURRENT_USER, keyPath(app, section).c_str(), 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, settings.out(), nullptr);
  if (created != ERROR_SUCCESS) {
    lastProblem_ = refusal(keyPath(app, section), created);
    return false;
  }
  const std::wstring text = widen(value);
  const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  const LSTATUS set = RegSetValueExW(settings.get(), widen(key).c_str(), 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(text.c_str()), bytes);
  if (set != ERROR_SUCCESS) {
    lastProblem_ = refusal(keyPath(app, section) + L"\\" + widen(key), set);
    return false;
  }
  return true;
}

}  // namespace pressomat::win32
