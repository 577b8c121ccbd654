#include "desktop/evdev/button_debounce.h"

namespace pressomat::evdev {

ButtonDebounce::Clock::time_point ButtonDebounce::stampedAt(
    std::chrono::system_clock::time_point stamp, std::chrono::system_clock::time_point wallNow,
    Clock::time_point now) {
  // Read within a second, or the events of a busy moment would not keep
  // their times apart.
  const auto age = wallNow - stamp;
  if (age < decltype(age)::zero() || age > std::chrono::seconds(1)) return now;
  return now - std::chrono::duration_cast<Clock::duration>(age);
}

ButtonDebounce::Keys ButtonDebounce::event(int code, bool press, Clock::time_point at) {
  Keys out;
  advance(at, out);
  if (code != code_) {
    const Keys held = flush();
    out.insert(out.end(), held.begin(), held.end());
    code_ = code;
  }
  switch (stage_) {
    case Stage::settled:
      if (press) {
        out.push_back({code, true});
        stage_ = Stage::afterPress;
      } else if (spurious_) {
        stage_ = Stage::releaseDelayed;
      } else {
        out.push_back({code, false});
        stage_ = Stage::afterRelease;
      }
      since_ = at;
      break;
    case Stage::afterPress:
    case Stage::afterRelease: {
      // What undoes the event that went on waits; what undoes that in turn
      // drops them both. A repeat of an event changes nothing.
      const bool undoes = press == (stage_ == Stage::afterRelease);
      if (undoes && !held_) {
        held_ = true;
        heldAt_ = at;
      } else if (!undoes && held_) {
        held_ = false;
      }
      break;
    }
    case Stage::releaseDelayed:
      if (press) settle();
      break;
  }
  return out;
}

ButtonDebounce::Keys ButtonDebounce::due(Clock::time_point now) {
  Keys out;
  advance(now, out);
  return out;
}

void ButtonDebounce::advance(Clock::time_point now, Keys& out) {
  for (;;) {
    switch (stage_) {
      case Stage::settled: return;
      case Stage::afterPress:
        if (now < since_ + kBounce) return;
        if (held_) out.push_back({code_, false});
        settle();
        return;
      case Stage::afterRelease:
        if (held_ && heldAt_ < since_ + kSpurious && now >= since_ + kSpurious) {
          // Pressed again at once and still held: the mouse let go for an
          // instant while the user held the button.
          spurious_ = true;
          out.push_back({code_, true});
          settle();
          return;
        }
        if (now < since_ + kBounce) return;
        if (held_) out.push_back({code_, true});
        settle();
        return;
      case Stage::releaseDelayed:
        if (now < since_ + kSpurious) return;
        out.push_back({code_, false});
        // The window counts from the release itself.
        stage_ = Stage::afterRelease;
        held_ = false;
        break;
    }
  }
}

std::optional<ButtonDebounce::Clock::time_point> ButtonDebounce::nextDue() const {
  switch (stage_) {
    case Stage::settled: break;
    case Stage::afterPress:
      if (held_) return since_ + kBounce;
      break;
    case Stage::afterRelease:
      if (held_) return heldAt_ < since_ + kSpurious ? since_ + kSpurious : since_ + kBounce;
      break;
    case Stage::releaseDelayed: return since_ + kSpurious;
  }
  return std::nullopt;
}

ButtonDebounce::Keys ButtonDebounce::flush() {
  Keys out;
  if (stage_ == Stage::releaseDelayed || (stage_ == Stage::afterPress && held_)) {
    out.push_back({code_, false});
  } else if (stage_ == Stage::afterRelease && held_) {
    out.push_back({code_, true});
  }
  settle();
  return out;
}

}  // namespace pressomat::evdev
