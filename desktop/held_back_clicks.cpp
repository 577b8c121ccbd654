#include "desktop/held_back_clicks.h"

namespace pressomat {

HeldBackClicks::Verdict HeldBackClicks::ours(ButtonIndex button, bool press, Hand hand) {
  PerButton& b = at(button);
  if (press) return this->press(button, hand);
  if (b.releaseFollowsPress) {
    b.releaseFollowsPress = false;
    return b.pressVerdict;
  }
  // A release while the user holds the button begins a re-click.
  b.reClicking = hand.holds;
  return Verdict::send;
}

HeldBackClicks::Verdict HeldBackClicks::press(ButtonIndex button, Hand hand) {
  PerButton& b = at(button);
  if (b.reClicking) {
    b.reClicking = false;
    // The user let go since our release: the release ended the click.
    return hand.holds ? Verdict::send : Verdict::drop;
  }
  // One click waits at most; one not yet sent although nothing blocks it
  // any more goes first, alone.
  Verdict verdict = Verdict::send;
  if (b.waiting) {
    verdict = Verdict::drop;
  } else if (hand.blocks) {
    verdict = Verdict::wait;
    b.waiting = true;
  }
  if (verdict != Verdict::send) {
    b.releaseFollowsPress = true;
    b.pressVerdict = verdict;
    ++tally_.notSent[static_cast<std::size_t>(button)];
  }
  return verdict;
}

std::vector<ButtonIndex> HeldBackClicks::due(const Hands& hands) const {
  std::vector<ButtonIndex> due;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i].waiting && !hands[i].blocks) due.push_back(static_cast<ButtonIndex>(i));
  }
  return due;
}

void HeldBackClicks::sentLater(ButtonIndex button) {
  if (!at(button).waiting) return;
  at(button).waiting = false;
  ++tally_.sentLater[static_cast<std::size_t>(button)];
}

void HeldBackClicks::drop(ButtonIndex button) { at(button).waiting = false; }

void HeldBackClicks::dropAll() {
  for (std::size_t i = 0; i < buttons_.size(); ++i) drop(static_cast<ButtonIndex>(i));
}

HeldBackTally HeldBackClicks::take() {
  const HeldBackTally taken = tally_;
  tally_ = {};
  return taken;
}

}  // namespace pressomat
