// A mouse button's press or release as a test's recording window saw it:
// the X client's window on Linux, the Win32 click recorder under Wine.
#pragma once

namespace pressomat::e2e {

struct ButtonEvent {
  bool press = false;
  unsigned int button = 0;  // 1 left, 2 middle, 3 right, as X numbers them
  // When it reached the recording window, in milliseconds of that
  // recorder's steady clock: finer than an X server's whole milliseconds,
  // and late by the recorder's own wake-up only.
  double receivedMs = 0;
  // The X server's own stamp of when it made the event, in whole
  // milliseconds; 0 from the Win32 recorder, which has none.
  unsigned long serverMs = 0;
};

}  // namespace pressomat::e2e
