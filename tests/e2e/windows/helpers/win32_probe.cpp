// Looks at the running program from outside, the way a test needs to:
//   win32_probe version <file>  the file's version record
//   win32_probe icon <file> <size>
//                               the file's program icon as Windows loads it
//                               at that size, pixel by pixel
//   win32_probe window          the main window and each control: class,
//                               text, enabled, checked, place on screen
//   win32_probe count           how many main windows exist
//   win32_probe buttons         whether the left button is down
//   win32_probe close           asks the main window to close
//   win32_probe restore         restores the main window from minimised
//   win32_probe message-box     the text of the program's message box, and
//                               closes it
//   win32_probe message-box-seen  whether the program's message box is open,
//                               leaving it so
//   win32_probe volatile-key    makes the program's registry key volatile
//                               (anew, without what it held), so no lasting
//                               value can be written under it
//   win32_probe stand-in-window a window of the program's class that is no
//                               running program's, until it is ended
//   win32_probe focus-window    gives the keyboard focus to the main window
//                               itself, as a program sharing its input may
// Prints key=value lines on standard output.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kMainClass[] = L"formAutoClick";

std::string utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int needed = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, text.data(), needed, nullptr, nullptr);
  return text;
}

std::wstring textOf(HWND window) {
  wchar_t buffer[512] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer), SMTO_BLOCK, 2000,
                      nullptr);
  return buffer;
}

std::wstring classOf(HWND window) {
  wchar_t buffer[128] = {};
  GetClassNameW(window, buffer, 128);
  return buffer;
}

// The images of the program icon (group 1): "IconImage=WxHxBits" each.
void printIcons(const wchar_t* file) {
  HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) return;
  HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  const auto* bytes = group != nullptr
                          ? static_cast<const unsigned char*>(LockResource(LoadResource(module, group)))
                          : nullptr;
  if (bytes != nullptr) {
    const unsigned count = bytes[4] | (bytes[5] << 8);
    for (unsigned i = 0; i < count; ++i) {
      const unsigned char* entry = bytes + 6 + 14 * i;  // packed 14-byte entries
      std::printf("IconImage=%ux%ux%u\n", entry[0] == 0 ? 256u : entry[0],
                  entry[1] == 0 ? 256u : entry[1], unsigned(entry[6] | (entry[7] << 8)));
    }
  }
  FreeLibrary(module);
}

// "IconRow=" and per pixel RRGGBB, or -- where the mask makes it
// transparent, each row from the top.
int printIconPixels(const wchar_t* file, int size) {
  HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) return 1;
  HICON icon = static_cast<HICON>(
      LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  ICONINFO parts{};
  const bool loaded = icon != nullptr && GetIconInfo(icon, &parts);
  if (loaded) {
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<RGBQUAD> colour(static_cast<std::size_t>(size * size));
    std::vector<RGBQUAD> mask(colour.size());
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, parts.hbmColor, 0, size, colour.data(), &format, DIB_RGB_COLORS);
    GetDIBits(screen, parts.hbmMask, 0, size, mask.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    for (int y = 0; y < size; ++y) {
      std::printf("IconRow=");
      for (int x = 0; x < size; ++x) {
        const RGBQUAD& c = colour[static_cast<std::size_t>(y * size + x)];
        if (mask[static_cast<std::size_t>(y * size + x)].rgbRed != 0) {
          std::printf("--");
        } else {
          std::printf("%02X%02X%02X", c.rgbRed, c.rgbGreen, c.rgbBlue);
        }
        std::printf(x + 1 < size ? " " : "\n");
      }
    }
    DeleteObject(parts.hbmColor);
    DeleteObject(parts.hbmMask);
  }
  if (icon != nullptr) DestroyIcon(icon);
  FreeLibrary(module);
  return loaded ? 0 : 1;
}

void printVersion(const char* name, DWORD high, DWORD low) {
  std::printf("%s=%u.%u.%u.%u\n", name, unsigned{HIWORD(high)}, unsigned{LOWORD(high)},
              unsigned{HIWORD(low)}, unsigned{LOWORD(low)});
}

int version(const wchar_t* file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
  if (size == 0) {
    std::printf("error=no version record\n");
    return 1;
  }
  std::vector<char> data(size);
  if (!GetFileVersionInfoW(file, 0, size, data.data())) return 1;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
    printVersion("FileVersionNumber", fixed->dwFileVersionMS, fixed->dwFileVersionLS);
    printVersion("ProductVersionNumber", fixed->dwProductVersionMS, fixed->dwProductVersionLS);
    std::printf("FileOS=%#lx\nFileType=%lu\n", fixed->dwFileOS, fixed->dwFileType);
  }
  struct Translation {
    WORD language;
    WORD codePage;
  }* translations = nullptr;
  if (VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                     reinterpret_cast<void**>(&translations), &length)) {
    for (UINT i = 0; i < length / sizeof(Translation); ++i)
      std::printf("Translation=%04x%04x\n", translations[i].language, translations[i].codePage);
  }
  printIcons(file);
  for (const wchar_t* name : {L"FileVersion", L"ProductVersion", L"ProductName"}) {
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
    wchar_t* value = nullptr;
    if (VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
      std::printf("%s=%s\n", utf8(name).c_str(), utf8(value).c_str());
  }
  return 0;
}

BOOL CALLBACK printControl(HWND control, LPARAM) {
  RECT place{};
  GetWindowRect(control, &place);
  const LRESULT checked = SendMessageW(control, BM_GETCHECK, 0, 0);
  std::printf("control class=%s enabled=%d checked=%ld visible=%d rect=%ld,%ld,%ld,%ld text=%s\n",
              utf8(classOf(control)).c_str(), IsWindowEnabled(control) ? 1 : 0,
              static_cast<long>(checked), IsWindowVisible(control) ? 1 : 0, place.left, place.top,
              place.right, place.bottom, utf8(textOf(control)).c_str());
  return TRUE;
}

int window() {
  HWND main = FindWindowW(kMainClass, nullptr);
  if (main == nullptr) {
    std::printf("window=none\n");
    return 1;
  }
  RECT outer{};
  GetWindowRect(main, &outer);
  RECT client{};
  GetClientRect(main, &client);
  POINT origin{0, 0};
  ClientToScreen(main, &origin);
  std::printf("caption=%s\n", utf8(textOf(main)).c_str());
  std::printf("visible=%d\niconic=%d\n", IsWindowVisible(main) ? 1 : 0, IsIconic(main) ? 1 : 0);
  std::printf("outer=%ld,%ld,%ld,%ld\n", outer.left, outer.top, outer.right, outer.bottom);
  std::printf("client=%ld,%ld,%ld,%ld\n", origin.x, origin.y, origin.x + client.right,
              origin.y + client.bottom);
  HWND focus = nullptr;
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  if (GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &gui)) focus = gui.hwndFocus;
  std::printf("focus=%s\n", focus != nullptr ? utf8(textOf(focus)).c_str() : "");
  std::printf("focusClass=%s\n", focus != nullptr ? utf8(classOf(focus)).c_str() : "");
  EnumChildWindows(main, printControl, 0);
  return 0;
}

BOOL CALLBACK countMain(HWND window, LPARAM counter) {
  if (classOf(window) == kMainClass) ++*reinterpret_cast<int*>(counter);
  return TRUE;
}

BOOL CALLBACK findMessageBox(HWND window, LPARAM found) {
  if (classOf(window) == L"#32770" && textOf(window) == L"Pressomat!" && IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK printStatic(HWND control, LPARAM) {
  if (classOf(control) == L"Static" && !textOf(control).empty()) {
    std::printf("text=%s\n", utf8(textOf(control)).c_str());
  }
  return TRUE;
}

int messageBox(bool answer) {
  HWND box = nullptr;
  EnumWindows(findMessageBox, reinterpret_cast<LPARAM>(&box));
  if (box == nullptr) {
    std::printf("box=none\n");
    return 1;
  }
  std::printf("box=found\n");
  EnumChildWindows(box, printStatic, 0);
  if (answer) PostMessageW(box, WM_COMMAND, IDOK, 0);
  return 0;
}

int volatileKey() {
  // An existing key keeps its kind: it goes first, with what it held.
  RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Pressomat!\\Settings");
  RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Pressomat!");
  HKEY key = nullptr;
  const LSTATUS made = RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Pressomat!", 0, nullptr,
                                       REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (made != ERROR_SUCCESS) return 1;
  RegCloseKey(key);
  return 0;
}

// As a later start's own window is before it learns that another instance
// runs: hidden, of the program's class, and taking no request.
int standInWindow() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kMainClass;
  if (RegisterClassW(&windowClass) == 0) return 1;
  if (CreateWindowExW(0, kMainClass, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                      windowClass.hInstance, nullptr) == nullptr)
    return 1;
  std::printf("window=made\n");
  std::fflush(stdout);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == nullptr || count < 2) return 2;
  const std::wstring command = args[1];
  int result = 2;
  if (command == L"version" && count == 3) result = version(args[2]);
  if (command == L"icon" && count == 4) result = printIconPixels(args[2], _wtoi(args[3]));
  if (command == L"window") result = window();
  if (command == L"count") {
    int windows = 0;
    EnumWindows(countMain, reinterpret_cast<LPARAM>(&windows));
    std::printf("count=%d\n", windows);
    result = 0;
  }
  if (command == L"buttons") {
    // Bit 15: the button is down for the whole session, whoever pressed it.
    std::printf("left=%d\n", (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0 ? 1 : 0);
    result = 0;
  }
  if (command == L"restore") {
    HWND main = FindWindowW(kMainClass, nullptr);
    result = main != nullptr && PostMessageW(main, WM_SYSCOMMAND, SC_RESTORE, 0) ? 0 : 1;
  }
  if (command == L"focus-window") {
    HWND main = FindWindowW(kMainClass, nullptr);
    const DWORD programThread = main != nullptr ? GetWindowThreadProcessId(main, nullptr) : 0;
    // SetFocus works only for a window of a thread that shares our input.
    const bool attached =
        programThread != 0 && AttachThreadInput(GetCurrentThreadId(), programThread, TRUE);
    result = attached && SetFocus(main) != nullptr ? 0 : 1;
    if (attached) AttachThreadInput(GetCurrentThreadId(), programThread, FALSE);
  }
  if (command == L"close") {
    HWND main = FindWindowW(kMainClass, nullptr);
    result = main != nullptr && PostMessageW(main, WM_CLOSE, 0, 0) ? 0 : 1;
  }
  if (command == L"message-box") result = messageBox(true);
  if (command == L"message-box-seen") result = messageBox(false);
  if (command == L"stand-in-window") result = standInWindow();
  if (command == L"volatile-key") result = volatileKey();
  std::fflush(stdout);
  return result;
}
