#include "windows_program/timer/raw_input.h"

namespace pressomat::win32 {
namespace {

// The HID usages of the generic desktop page.
constexpr USHORT kGenericDesktop = 0x01;
constexpr USHORT kMouse = 0x02;
constexpr USHORT kKeyboard = 0x06;

// The three buttons' down and up flags, the same in both orders the headers
// name them.
constexpr USHORT kButtonFlags = RI_MOUSE_LEFT_BUTTON_DOWN | RI_MOUSE_LEFT_BUTTON_UP |
                                RI_MOUSE_RIGHT_BUTTON_DOWN | RI_MOUSE_RIGHT_BUTTON_UP |
                                RI_MOUSE_MIDDLE_BUTTON_DOWN | RI_MOUSE_MIDDLE_BUTTON_UP;

RAWINPUTDEVICE device(USHORT usage, DWORD flags, HWND window) {
  return RAWINPUTDEVICE{kGenericDesktop, usage, flags, window};
}

}  // namespace

bool listenToRawInput(HWND window, bool mouse) {
  // INPUTSINK: also while another program has the focus, which is always
  // the case while clicking minimised.
  const RAWINPUTDEVICE keyboard = device(kKeyboard, RIDEV_INPUTSINK, window);
  if (!RegisterRawInputDevices(&keyboard, 1, sizeof keyboard)) return false;
  if (mouse) {
    const RAWINPUTDEVICE buttons = device(kMouse, RIDEV_INPUTSINK, window);
    return RegisterRawInputDevices(&buttons, 1, sizeof buttons) != FALSE;
  }
  // Fails where no mouse was registered, which is as good.
  const RAWINPUTDEVICE noMouse = device(kMouse, RIDEV_REMOVE, nullptr);
  RegisterRawInputDevices(&noMouse, 1, sizeof noMouse);
  return true;
}

void stopRawInput() {
  const RAWINPUTDEVICE devices[] = {device(kKeyboard, RIDEV_REMOVE, nullptr),
                                    device(kMouse, RIDEV_REMOVE, nullptr)};
  for (const RAWINPUTDEVICE& one : devices) RegisterRawInputDevices(&one, 1, sizeof one);
}

bool isKeyOrButton(HRAWINPUT input) {
  RAWINPUT raw{};
  UINT size = sizeof raw;
  if (GetRawInputData(input, RID_INPUT, &raw, &size, sizeof(RAWINPUTHEADER)) ==
      static_cast<UINT>(-1))
    return false;
  if (raw.header.dwType == RIM_TYPEKEYBOARD) return true;
  return raw.header.dwType == RIM_TYPEMOUSE && (raw.data.mouse.usButtonFlags & kButtonFlags) != 0;
}

}  // namespace pressomat::win32
