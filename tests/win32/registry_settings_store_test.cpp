// The registry store under Wine's registry: a save's values go in together
// at its finish, and a save the registry refuses part of leaves every value
// as it stood, absent ones and other types included.
#include "settings/win32/registry_settings_store.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

namespace pressomat::win32 {
namespace {

constexpr wchar_t kTestRoot[] = L"Software\\PressomatStoreTest";
const std::string kApp = "PressomatStoreTest";

class RegistryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot); }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot); }

  static HKEY settingsKey() {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\PressomatStoreTest\\Settings", 0, nullptr,
                    REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return key;
  }
  // A value's type and first DWORD; nullopt when absent.
  static std::optional<std::pair<DWORD, DWORD>> rawValue(const wchar_t* name) {
    DWORD type = 0;
    DWORD data = 0;
    DWORD bytes = sizeof data;
    const LSTATUS read = RegGetValueW(HKEY_CURRENT_USER, L"Software\\PressomatStoreTest\\Settings",
                                      name, RRF_RT_ANY | RRF_NOEXPAND, &type, &data, &bytes);
    if (read != ERROR_SUCCESS && read != ERROR_MORE_DATA) return std::nullopt;
    return std::make_pair(type, data);
  }
};

TEST_F(RegistryStoreTest, TheWritesOfASaveGoInAtItsFinish) {
  RegistrySettingsStore store;
  EXPECT_TRUE(store.writeSetting(kApp, "Settings", "Delay", "250"));
  EXPECT_TRUE(store.writeSetting(kApp, "Settings", "Option", "2"));
  EXPECT_TRUE(store.writeSetting(kApp, "Settings", "Delay", "500"));
  EXPECT_EQ(store.readSetting(kApp, "Settings", "Delay", 1), "1") << "written before the finish";
  EXPECT_TRUE(store.finishWrites());
  EXPECT_EQ(store.readSetting(kApp, "Settings", "Delay", 1), "500");
  EXPECT_EQ(store.readSetting(kApp, "Settings", "Option", 0), "2");
  EXPECT_TRUE(store.finishWrites()) << "a finish with nothing gathered";
}

TEST_F(RegistryStoreTest, ASaveRefusedInPartLeavesEveryValueAsItStood) {
  HKEY settings = settingsKey();
  ASSERT_NE(settings, nullptr);
  const wchar_t old[] = L"1";
  RegSetValueExW(settings, L"LeftButton", 0, REG_SZ, reinterpret_cast<const BYTE*>(old),
                 sizeof old);
  const DWORD number = 7;
  RegSetValueExW(settings, L"Delay", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                 sizeof number);
  RegCloseKey(settings);
  // A key under a volatile one can only be volatile: the registry refuses
  // the lasting one the last write needs.
  HKEY shortLived = nullptr;
  ASSERT_EQ(
      RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\PressomatStoreTest\\ShortLived", 0, nullptr,
                      REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &shortLived, nullptr),
      ERROR_SUCCESS);
  RegCloseKey(shortLived);

  RegistrySettingsStore store;
  store.writeSetting(kApp, "Settings", "LeftButton", "0");
  store.writeSetting(kApp, "Settings", "Option", "1");
  store.writeSetting(kApp, "Settings", "Delay", "100");
  store.writeSetting(kApp + "\\ShortLived", "Settings", "Option", "1");
  EXPECT_FALSE(store.finishWrites());
  EXPECT_NE(store.lastProblem().find("registry refused"), std::string::npos) << store.lastProblem();
  EXPECT_EQ(store.nextStartChoices(), NextStartChoices::savedBefore);

  EXPECT_EQ(store.readSetting(kApp, "Settings", "LeftButton", 0), "1");
  EXPECT_EQ(rawValue(L"Option"), std::nullopt) << "a value absent before was left written";
  EXPECT_EQ(rawValue(L"Delay"), std::make_optional(std::make_pair(DWORD{REG_DWORD}, number)))
      << "not put back as it was";
}

}  // namespace
}  // namespace pressomat::win32
