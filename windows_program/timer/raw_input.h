// The desktop's keys and mouse buttons as raw input to the window, wherever
// the focus is: what wakes a resting Timer1. Raw input reaches the window as
// ordinary messages, so nothing of the desktop waits for this process.
#pragma once

#include <windows.h>

namespace pressomat::win32 {

// Registers `window` for every keyboard's events, and for every mouse's when
// `mouse`; without `mouse` the window gets no mouse events (moves would
// come with the buttons). False when the system refused.
bool listenToRawInput(HWND window, bool mouse);
// Takes the window's raw input away again.
void stopRawInput();

// Whether a WM_INPUT carries a key event or a mouse button's, rather than
// only a move or a wheel turn.
bool isKeyOrButton(HRAWINPUT input);

}  // namespace pressomat::win32
