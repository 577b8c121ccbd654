// Clicks of ours that must wait for the user's hand.
//
// X servers and Wayland compositors pass a button event on only while no
// other device holds that button. So while the user holds a button on a
// mouse we do not pass on ourselves (the latching press of Auto-Click
// On/Off, above all), an auto-click of that button would be swallowed: it
// waits instead, and goes out when the user lets go. Only one waits per
// button: clicks that could not go out meanwhile are not stored up, as
// missed ticks are not, so a long hold ends in one click, not a burst.
//
// A re-click (our release of a button the user holds, then our press) is the
// user's own hold going on: it never waits. Its press goes only while the
// user still holds the button, so no press of ours follows the user's
// release.
//
// It decides; the desktop carries out, and tells the engine what came of
// each click through the tally.
#pragma once

#include <array>
#include <vector>

#include "common/form_types.h"
#include "desktop/desktop_input.h"

namespace pressomat {

class HeldBackClicks {
 public:
  // The user's hand on one button, as the desktop knows it now.
  struct Hand {
    // A device of the user's holds the button.
    bool holds = false;
    // ... and it is one that would swallow our event of that button (one
    // we do not pass on ourselves).
    bool blocks = false;
  };
  using Hands = std::array<Hand, kButtonCount>;

  enum class Verdict {
    send,  // now
    wait,  // it is the waiting click of its button
    drop,  // never
  };

  // One button event of ours. An auto-click comes as a press, then its
  // release: the release shares its press's verdict.
  Verdict ours(ButtonIndex button, bool press, Hand hand);

  // The buttons whose waiting click may go now, since nothing blocks them.
  // They stay waiting until sentLater() says they went.
  std::vector<ButtonIndex> due(const Hands& hands) const;
  // The waiting click of `button` went out, press and release.
  void sentLater(ButtonIndex button);

  bool waits(ButtonIndex button) const { return at(button).waiting; }
  // A pause, an unlatch, a change of mode or of the chosen buttons, or the
  // end: the click is not wanted any more.
  void drop(ButtonIndex button);
  void dropAll();

  // What came of the clicks since the last call.
  HeldBackTally take();

 private:
  struct PerButton {
    bool waiting = false;
    // Our last event of it was a release while the user held it: the press
    // that follows ends a re-click.
    bool reClicking = false;
    // The press of an auto-click was not sent now: its release, next, goes
    // the same way.
    bool releaseFollowsPress = false;
    Verdict pressVerdict = Verdict::send;
  };

  PerButton& at(ButtonIndex button) { return buttons_[static_cast<std::size_t>(button)]; }
  const PerButton& at(ButtonIndex button) const {
    return buttons_[static_cast<std::size_t>(button)];
  }
  Verdict press(ButtonIndex button, Hand hand);

  std::array<PerButton, kButtonCount> buttons_{};
  HeldBackTally tally_;
};

}  // namespace pressomat
