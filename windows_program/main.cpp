// The Windows program: the real desktop, platform and registry behind
// formAutoClick, and the native window in front of it.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <utility>
#include <vector>

#include "common/win32/system_error.h"
#include "desktop/win32/win32_desktop_input.h"
#include "main_window/click_while_held_watcher.h"
#include "main_window/form_auto_click.h"
#include "settings/win32/registry_settings_store.h"
#include "windows_program/process/power_throttling.h"
#include "windows_program/process/toggle_request.h"
#include "windows_program/view/hook_refusal_notice.h"
#include "windows_program/view/main_window_view.h"
#include "windows_program/win32_platform_services.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (pressomat::win32::asksToToggle(GetCommandLineW())) {
    // Only a running instance is asked; none is started.
    if (pressomat::win32::askRunningInstanceToToggle()) return 0;
    MessageBoxW(nullptr, L"No Pressomat! is running in this session to start or pause.",
                L"Pressomat!", MB_OK | MB_ICONINFORMATION);
    return 1;
  }
  // ShellExecute may hand the address to a COM handler.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);

  pressomat::win32::Win32DesktopInput desktop;
  pressomat::win32::Win32PlatformServices platform;
  pressomat::win32::RegistrySettingsStore store;
  pressomat::formAutoClick form(desktop, platform, store);
  pressomat::win32::MainWindowView view(instance, form);
  const pressomat::win32::PowerThrottlingWhileStarted power(
      form.model(), pressomat::win32::lookUpSetProcessInformation());
  if (!view.create()) return 1;
  // The user's buttons are watched only where a held button clicks; each
  // of their events ends Timer1's rest.
  desktop.onUserButton(view.userInputNotice());
  pressomat::win32::HookRefusalNotice hookRefusal;
  const pressomat::ClickWhileHeldWatcher watchWhileHeld(
      form.model(), [&desktop, &view, &hookRefusal](const std::vector<int>& buttons) {
        const auto refused = desktop.watchUserButtons(!buttons.empty());
        if (!refused) return;
        if (auto text = hookRefusal.refused(pressomat::win32::systemErrorText(*refused)))
          view.tellUser(std::move(*text));
      });
  view.onLettingGo([&desktop] { desktop.watchUserButtons(false); });

  // Another instance ends the program inside the load step, before the
  // window was ever shown.
  form.model().load();
  view.show();
  const int exitCode = view.runMessageLoop();
  if (SUCCEEDED(com)) CoUninitialize();
  return exitCode;
}
