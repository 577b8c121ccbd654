#include "tests/e2e/windows/windows_program_steps.h"

#include <chrono>
#include <thread>

namespace pressomat::e2e {

std::string describe(const std::vector<ButtonEvent>& events) {
  std::string text;
  for (const ButtonEvent& e : events) {
    const char button = e.button >= 1 && e.button <= 3 ? "LMR"[e.button - 1] : '?';
    text += std::to_string(static_cast<long>(e.receivedMs)) + button + (e.press ? 'D' : 'U') + " ";
  }
  return text;
}

std::vector<double> timesOf(const std::vector<ButtonEvent>& events, bool press) {
  std::vector<double> times;
  for (const ButtonEvent& e : events)
    if (e.press == press) times.push_back(e.receivedMs);
  return times;
}

std::string describe(const std::vector<RecordedEvent>& stream) {
  std::string text;
  for (const RecordedEvent& r : stream) {
    std::vector<ButtonEvent> one{r.event};
    text += describe(one);
    text.back() = '/';
    text += std::string(r.source == EventSource::user ? "H" : "I") + " ";
  }
  return text;
}

void pressKey(WineSession& session, const std::string& key) {
  session.xdotool({"keydown", key});
  std::this_thread::sleep_for(100ms);
  session.xdotool({"keyup", key});
}

void clickLeft(WineSession& session) {
  session.xdotool({"mousedown", "1"});
  std::this_thread::sleep_for(100ms);
  session.xdotool({"mouseup", "1"});
}

void clickControl(WineSession& session, const ProbedControl& control, int repeat) {
  session.xdotool({"mousemove", std::to_string((control.left + control.right) / 2),
                   std::to_string((control.top + control.bottom) / 2), "click", "--repeat",
                   std::to_string(repeat), "--delay", "80", "1"});
}

bool isStarted(const ProbedWindow& window) {
  return window.caption == "Pressomat! [Started]" && window.iconic;
}

void pointAtTarget(WineSession& session) {
  session.xdotool({"mousemove", std::to_string(kTargetLeft + kTargetWidth / 2),
                   std::to_string(kTargetTop + kTargetHeight / 2)});
  std::this_thread::sleep_for(300ms);
}

std::size_t eventCount(const WineSession& session) { return session.recorderEvents().size(); }

bool latchLeft(WineSession& session) {
  const std::size_t before = session.recorderEvents(EventSource::program).size();
  session.xdotool({"mousedown", "1"});
  const auto deadline = std::chrono::steady_clock::now() + stretched(10s);
  bool clicked = false;
  while (!clicked && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
    clicked = session.recorderEvents(EventSource::program).size() > before;
  }
  session.xdotool({"mouseup", "1"});
  return clicked;
}

bool pressKeyUntilCaption(WineSession& session, const std::string& key,
                          const std::string& caption) {
  session.xdotool({"keydown", key});
  const bool shown =
      session.waitForWindow([&](const ProbedWindow& w) { return w.caption == caption; }, 20s)
          .caption == caption;
  session.xdotool({"keyup", key});
  return shown;
}

std::size_t waitForEvents(const WineSession& session, std::size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + stretched(20s);
  while (eventCount(session) < count && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  return eventCount(session);
}

bool waitForMessageBox(WineSession& session, ChildProcess& program) {
  const auto deadline = std::chrono::steady_clock::now() + stretched(20s);
  while (std::chrono::steady_clock::now() < deadline && program.running()) {
    if (session.messageBoxShown()) return true;
    std::this_thread::sleep_for(200ms);
  }
  return false;
}

}  // namespace pressomat::e2e
