// Which command lines of pressomat.exe ask the running instance to start or
// pause: /toggle after the program's name, in any case, however quoted.
#include "windows_program/process/toggle_request.h"

#include <gtest/gtest.h>

namespace pressomat::win32 {
namespace {

TEST(ToggleRequest, OnlyASlashToggleArgumentAsksToToggle) {
  struct Case {
    const wchar_t* commandLine;
    bool toggles;
  } cases[] = {
      {L"pressomat.exe", false},
      {L"pressomat.exe /toggle", true},
      {L"\"C:\\Program Files\\Pressomat\\pressomat.exe\" /TOGGLE", true},
      {L"pressomat.exe \"/Toggle\"", true},
      {L"pressomat.exe /other /toggle", true},
      {L"/toggle\\pressomat.exe", false},  // the program's own name
      {L"pressomat.exe /toggled", false},
      {L"pressomat.exe toggle", false},
      {L"pressomat.exe \"/toggle x\"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.commandLine)));
    EXPECT_EQ(asksToToggle(c.commandLine), c.toggles);
  }
}

}  // namespace
}  // namespace pressomat::win32
