// A scripted desktop for tests. Per key it keeps a down state and a
// pressed-since-the-previous-query bit that each query of that key clears,
// exactly as the real key-state query encodes them; Ctrl and Shift have a
// left and a right key each and are down while either is. It answers only
// for the keys and event flags the program uses, as a real desktop does. It
// records every call in order and can make any kind of call fail. Button
// events it is sent do not change the key states: "held" is the user's hold.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "desktop/desktop_input.h"
#include "desktop/held_back_clicks.h"

namespace pressomat {

class FakeDesktopInput final : public DesktopInput {
 public:
  enum class Call { GetAsyncKeyState, GetCursorPos, mouse_event, Sleep, ShellExecuteA };

  struct Record {
    Call call;
    std::int32_t value = 0;  // key code, event flag or milliseconds
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string text;  // the file given to ShellExecuteA
  };

  // Which of the two keys of Ctrl or Shift; other keys have only the left.
  enum class Side { left, right };

  // The user's actions.
  void press(std::int32_t virtualKey, Side side = Side::left);
  void release(std::int32_t virtualKey, Side side = Side::left);
  // Pressed and released again before the next query.
  void tap(std::int32_t virtualKey);
  void moveCursor(ScreenPoint to) { cursor_ = to; }

  void setFailing(Call call, bool failing = true);
  // From now on, keeps a click of ours of a button the user holds back, as
  // the Linux desktops must (see HeldBackClicks): it is sent by the first
  // query after the user lets go. What is kept back is not recorded.
  void holdBackClicksWhileHeld() { heldBack_.emplace(); }
  // The buttons whose waiting click was dropped, in order.
  const std::vector<std::size_t>& droppedHeldBack() const { return dropped_; }
  // Runs inside each Sleep, e.g. to let the user act during the pause.
  std::function<void(std::int32_t)> onSleep;
  // Runs after each button event sent, with its flag, e.g. to let the user
  // let go right after a release of ours.
  std::function<void(std::int32_t)> onMouseEvent;

  const std::vector<Record>& records() const { return records_; }
  // The recorded calls of one kind.
  std::vector<Record> recordsOf(Call call) const;
  // The mouse_event flags in order.
  std::vector<std::int32_t> mouseFlags() const;
  void clearRecords() { records_.clear(); }

  std::optional<KeyState> GetAsyncKeyState(std::int32_t virtualKey) override;
  std::optional<ScreenPoint> GetCursorPos() override;
  bool mouse_event(std::int32_t flags, std::int32_t dx, std::int32_t dy, std::int32_t data,
                   std::uintptr_t extraInfo) override;
  bool Sleep(std::int32_t milliseconds) override;
  bool ShellExecuteA(const std::string& file, std::int32_t showCommand) override;
  HeldBackTally takeHeldBackTally() override;
  void dropHeldBackClick(std::size_t buttonIndex) override;

 private:
  struct Key {
    std::set<Side> down;
    bool pressedSinceQuery = false;
  };

  HeldBackClicks::Hand handOn(ButtonIndex button) const;
  void sendWhatIsDue();
  void record(Call call, std::int32_t value = 0, std::int32_t x = 0, std::int32_t y = 0,
              std::string text = {});
  bool fails(Call call) const { return failing_.count(call) != 0; }

  std::map<std::int32_t, Key> keys_;
  ScreenPoint cursor_;
  std::set<Call> failing_;
  std::vector<Record> records_;
  std::optional<HeldBackClicks> heldBack_;
  std::vector<std::size_t> dropped_;
};

}  // namespace pressomat
