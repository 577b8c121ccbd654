#include "linux_program/linux_platform_services.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "linux_program/process/locale_group_separator.h"
#include "main_window/number_format.h"
#include "main_window/screen_units.h"

namespace pressomat::fltk_view {

LinuxPlatformServices::LinuxPlatformServices(unsigned dpi)
    : dpi_(dpi), groupSeparator_(userGroupSeparator()) {}

bool LinuxPlatformServices::beep() {
  if (!fl_display) return false;
  XBell(fl_display, 0);
  XFlush(fl_display);
  return true;
}

std::optional<std::string> LinuxPlatformServices::formatNumber(std::int32_t value) {
  return formatGrouped(value, groupSeparator_);
}

std::optional<ScreenSize> LinuxPlatformServices::screenSize() {
  // The whole first screen, not its work area.
  int x = 0, y = 0, w = 0, h = 0;
  Fl::screen_xywh(x, y, w, h, 0);
  if (w <= 0 || h <= 0) return std::nullopt;
  return ScreenSize{pixelsToTwips(w, dpi_), pixelsToTwips(h, dpi_)};
}

namespace {
constexpr const char* kLockName = "pressomat.lock";
constexpr const char* kSocketName = "pressomat.socket";

// The user's private runtime folder, where the lock and the socket live.
std::optional<std::filesystem::path> instanceFolder() {
  return lockFolder(std::getenv("XDG_RUNTIME_DIR"), "/tmp", getuid());
}
}  // namespace

bool tellRunningInstance(InstanceCommand command) {
  const auto folder = instanceFolder();
  return folder && sendInstanceCommand(*folder / kSocketName, command);
}

std::optional<bool> LinuxPlatformServices::anotherInstanceRunning() {
  if (!lock_) {
    const auto folder = instanceFolder();
    if (!folder) return std::nullopt;
    lockFolder_ = *folder;
    lock_ = std::make_unique<SingleInstanceLock>(lockFolder_ / kLockName);
    if (lock_->state() == SingleInstanceLock::State::held) listenForLaterStarts();
  }
  switch (lock_->state()) {
    case SingleInstanceLock::State::held: return false;
    case SingleInstanceLock::State::heldByAnother: return true;
    case SingleInstanceLock::State::failed: break;
  }
  return std::nullopt;
}

void LinuxPlatformServices::showOtherInstance() {
  if (!lockFolder_.empty()) sendInstanceCommand(lockFolder_ / kSocketName, InstanceCommand::show);
}

void LinuxPlatformServices::onInstanceCommand(std::function<void(InstanceCommand)> handler) {
  commandHandler_ = std::move(handler);
}

void LinuxPlatformServices::listenForLaterStarts() {
  listener_ = std::make_unique<InstanceChannelListener>(lockFolder_ / kSocketName);
  if (listener_->fd() >= 0) Fl::add_fd(listener_->fd(), FL_READ, onRequestWaiting, this);
}

void LinuxPlatformServices::onRequestWaiting(int /*fd*/, void* self) {
  auto& services = *static_cast<LinuxPlatformServices*>(self);
  const auto command = services.listener_->takeCommand();
  if (command && services.commandHandler_) services.commandHandler_(*command);
}

LinuxPlatformServices::~LinuxPlatformServices() {
  if (listener_ && listener_->fd() >= 0) Fl::remove_fd(listener_->fd());
}

void LinuxPlatformServices::endProgram() {
  // At once: no unload step, no destructors, nothing written.
  std::_Exit(0);
}

}  // namespace pressomat::fltk_view
