// /toggle between a later start and the running window, through the real
// pipe under Wine: a request counts as done only once the window took it,
// and the pipe admits the user alone, with a label that keeps programs
// below medium integrity from writing to it.
#include "windows_program/process/toggle_listener.h"

#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "windows_program/process/toggle_request.h"

namespace pressomat::win32 {
namespace {

using namespace std::chrono_literals;

constexpr UINT kToggle = WM_APP + 9;

class ToggleListenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    listener_.reset();
    DestroyWindow(window_);
  }

  void listen() {
    listener_ = std::make_unique<ToggleListener>(window_, kToggle);
    ASSERT_TRUE(listener_->listening());
  }

  // A later start's /toggle, on a thread of its own, while this thread is
  // the window's: each request that arrives is counted and, where the
  // window `takes` them, answered as taken.
  bool askWhileTheWindowRuns(bool takes) {
    std::atomic<int> answer{-1};
    std::thread asking([&answer] { answer = askRunningInstanceToToggle() ? 1 : 0; });
    while (answer < 0) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message != kToggle) continue;
        ++requests_;
        if (takes && listener_) listener_->taken();
      }
    }
    asking.join();
    return answer == 1;
  }

  HWND window_ = nullptr;
  std::unique_ptr<ToggleListener> listener_;
  int requests_ = 0;
};

TEST_F(ToggleListenerTest, ARequestIsDoneOnceTheWindowTookIt) {
  listen();
  EXPECT_TRUE(askWhileTheWindowRuns(true));
  EXPECT_TRUE(askWhileTheWindowRuns(true)) << "the pipe listens again after a request";
  EXPECT_EQ(requests_, 2);
}

TEST_F(ToggleListenerTest, ARequestNoWindowTakesFails) {
  EXPECT_FALSE(askWhileTheWindowRuns(true)) << "nothing listens";
  EXPECT_EQ(requests_, 0);

  listen();
  EXPECT_FALSE(askWhileTheWindowRuns(false)) << "the window never took it";
  EXPECT_EQ(requests_, 1);

  listener_.reset();
  EXPECT_FALSE(askWhileTheWindowRuns(true)) << "the listener has stopped";
  EXPECT_EQ(requests_, 1);
}

TEST_F(ToggleListenerTest, AClientThatSaysNothingHoldsUpNoLaterRequest) {
  listen();
  const std::optional<std::wstring> name = ownTogglePipeName();
  ASSERT_TRUE(name.has_value());
  HANDLE silent = CreateFileW(name->c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(silent, INVALID_HANDLE_VALUE);
  // The later start waits while the silent one holds the pipe, which the
  // listener drops after its wait for a request.
  EXPECT_TRUE(askWhileTheWindowRuns(true));
  CloseHandle(silent);
  EXPECT_EQ(requests_, 1);
}

// Windows checks these on every open; Wine keeps them but checks no
// integrity level, so the test reads what Windows would check.
TEST_F(ToggleListenerTest, ThePipeAdmitsTheUserAloneAndNoWritesFromBelowMedium) {
  listen();
  const std::optional<std::wstring> name = ownTogglePipeName();
  const std::optional<std::wstring> user = processUserSid();
  ASSERT_TRUE(name && user);
  HANDLE pipe = CreateFileW(name->c_str(), READ_CONTROL, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE) << GetLastError();
  PACL dacl = nullptr;
  PACL sacl = nullptr;
  PSECURITY_DESCRIPTOR security = nullptr;
  const DWORD read = GetSecurityInfo(pipe, SE_KERNEL_OBJECT,
                                     DACL_SECURITY_INFORMATION | LABEL_SECURITY_INFORMATION,
                                     nullptr, nullptr, &dacl, &sacl, &security);
  CloseHandle(pipe);
  ASSERT_EQ(read, static_cast<DWORD>(ERROR_SUCCESS));

  ASSERT_NE(dacl, nullptr) << "a missing list admits everyone";
  ASSERT_EQ(dacl->AceCount, 1u);
  void* ace = nullptr;
  ASSERT_TRUE(GetAce(dacl, 0, &ace));
  const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
  EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
  wchar_t* sid = nullptr;
  ASSERT_TRUE(ConvertSidToStringSidW(const_cast<DWORD*>(&allowed->SidStart), &sid));
  EXPECT_EQ(std::wstring(sid), *user) << "admitted: someone else than the user";
  LocalFree(sid);

  ASSERT_NE(sacl, nullptr) << "no integrity label: a sandboxed program could ask";
  ASSERT_EQ(sacl->AceCount, 1u);
  ASSERT_TRUE(GetAce(sacl, 0, &ace));
  const auto* label = static_cast<const SYSTEM_MANDATORY_LABEL_ACE*>(ace);
  EXPECT_EQ(label->Header.AceType, SYSTEM_MANDATORY_LABEL_ACE_TYPE);
  EXPECT_NE(label->Mask & SYSTEM_MANDATORY_LABEL_NO_WRITE_UP, 0u);
  ASSERT_TRUE(ConvertSidToStringSidW(const_cast<DWORD*>(&label->SidStart), &sid));
  EXPECT_EQ(std::wstring(sid), L"S-1-16-8192") << "not the medium level";
  LocalFree(sid);
  LocalFree(security);
}

}  // namespace
}  // namespace pressomat::win32
