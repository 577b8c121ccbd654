// Reads any bytes as a settings text, in memory and as the settings file,
// then writes the window's six values and reads them back: no input may
// crash or hang the reader or the writer, the rewritten text reads the same
// when read again, and the six values always come back as written.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/ini_document.h"
#include "settings/posix/ini_file_store.h"
#include "settings/settings_keys.h"

namespace {

using namespace pressomat;
namespace fs = std::filesystem;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

constexpr std::string_view kKeys[] = {
    settings_keys::kLeftButton, settings_keys::kMiddleButton, settings_keys::kRightButton,
    settings_keys::kDblClick,   settings_keys::kDelay,        settings_keys::kOption};
constexpr std::size_t kKeyCount = std::size(kKeys);

// One folder for the whole run, removed at its end; each input overwrites
// the same file. In memory where the system offers it: every save syncs the
// file to disk, which on a real disk would limit the run to a few hundred
// inputs a second.
class RunFolder {
 public:
  RunFolder() {
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string templ = (base / "pressomat-ini-fuzz-XXXXXX").string();
    check(mkdtemp(templ.data()) != nullptr);
    path_ = templ;
  }
  ~RunFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  fs::path settingsFile() const { return path_ / "pressomat" / "settings.ini"; }

 private:
  fs::path path_;
};

const fs::path& settingsFile() {
  static const RunFolder folder;
  static const fs::path file = folder.settingsFile();
  return file;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool isOneOfTheSix(std::string_view key) {
  for (std::string_view k : kKeys) {
    if (sameName(k, key)) return true;
  }
  return false;
}

// The document: its text is stable, a key of the caller's round-trips when
// it is accepted, and the six values always do.
void checkDocument(std::string_view junk, const std::string& extraKey,
                   const std::string& extraValue, const std::string (&values)[kKeyCount]) {
  IniDocument doc = IniDocument::parse(junk);
  const std::string text = doc.render();
  check(IniDocument::parse(text).render() == text);

  const std::string section(settings_keys::kSection);
  const bool extraSet = doc.set(section, extraKey, extraValue);
  for (std::size_t i = 0; i < kKeyCount; ++i) check(doc.set(section, std::string(kKeys[i]), values[i]));

  const IniDocument again = IniDocument::parse(doc.render());
  for (std::size_t i = 0; i < kKeyCount; ++i) check(again.get(section, kKeys[i]) == values[i]);
  if (extraSet && !isOneOfTheSix(extraKey)) check(again.get(section, extraKey) == extraValue);
}

// The settings file: whatever it held, the six values written through the
// store, one by one or held and committed together, read back the same.
void checkFileStore(std::string_view junk, bool held, const std::string (&values)[kKeyCount]) {
  const fs::path& file = settingsFile();
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(junk.data(),
                                                                 std::streamsize(junk.size()));
  const std::string app(settings_keys::kApp), section(settings_keys::kSection);
  {
    IniFileStore store(file);
    for (std::string_view key : kKeys) (void)store.readSetting(app, section, std::string(key), 0);
    if (held) store.holdWrites();
    for (std::size_t i = 0; i < kKeyCount; ++i) {
      check(store.writeSetting(app, section, std::string(kKeys[i]), values[i]));
    }
    if (held) check(store.commitHeldWrites());
  }
  IniFileStore reader(file);
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    check(reader.readSetting(app, section, std::string(kKeys[i]), -7) == values[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // The values as the window writes them: decimal 16-bit numbers.
  std::string values[kKeyCount];
  for (std::string& value : values) value = std::to_string(input.ConsumeIntegral<std::int16_t>());
  const bool held = input.ConsumeBool();
  const std::string extraKey = input.ConsumeRandomLengthString(40);
  const std::string extraValue = input.ConsumeRandomLengthString(40);
  const std::string junk = input.ConsumeRemainingBytesAsString();

  checkDocument(junk, extraKey, extraValue, values);
  checkFileStore(junk, held, values);
  return 0;
}
