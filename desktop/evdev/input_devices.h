// The keyboards and mice under /dev/input, read with libevdev, behind one
// epoll descriptor for the program's event loop.
//
// Devices are followed as they come and go (inotify on the folder, and on
// its parent in case the folder itself comes and goes). A new node opens
// only once udev has given it its group, so a node that refused to open is
// tried again when its attributes change. After a SYN_DROPPED libevdev reads
// the device's state again and hands over the differences as events.
#pragma once

#include <linux/input.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "desktop/evdev/device_roles.h"

struct libevdev;

namespace pressomat::evdev {

struct InputDevice {
  int id;
  std::string node;
  int fd;
  libevdev* device;
  DeviceRoles roles;
};

// Opens a node as open(2) would for reading: a descriptor, or -1 with errno
// set. The default asks the kernel.
using NodeOpener = std::function<int(const std::string& node)>;

class InputDeviceListener {
 public:
  virtual ~InputDeviceListener() = default;
  virtual void deviceOpened(const InputDevice& device) = 0;
  // Every event but SYN_DROPPED, in order, resync differences included.
  virtual void deviceEvent(const InputDevice& device, const input_event& event) = 0;
  virtual void deviceClosing(const InputDevice& device) = 0;
  // A node that came while we watch refused to open for lack of permission;
  // it is tried again on each change of its attributes.
  virtual void nodeRefused(const std::string& node) = 0;
  // A node went away, whether or not it was open.
  virtual void nodeGone(const std::string& node) = 0;
  // Everything that waited was read; a wake of alsoWatch() among it.
  virtual void allRead() = 0;
};

class InputDevices {
 public:
  // Throws std::system_error when the system gives no epoll or inotify.
  InputDevices(std::string folder, InputDeviceListener& listener, NodeOpener opener = {});
  ~InputDevices();
  InputDevices(const InputDevices&) = delete;
  InputDevices& operator=(const InputDevices&) = delete;

  int descriptor() const { return epoll_; }
  struct Opened {
    int denied = 0;  // nodes that refused for lack of permission
    bool folderMissing = false;
  };
  // Opens every device in the folder now.
  Opened openAll();
  // Takes everything that waits: events, devices coming and going; then
  // tells allRead().
  void readAll();
  // Whether something waits to be read.
  bool somethingWaits() const;
  // Makes `fd` wake the descriptor too; readAll() reads what it gives and
  // drops it. For a timer the owner needs to be called by.
  void alsoWatch(int fd);

  // Our own devices' nodes: never read.
  void skip(const std::string& node);
  void unskip(const std::string& node);

  // EVIOCGRAB; true when it worked.
  bool grab(int id, bool on);
  const InputDevice* find(int id) const;
  // The key codes the device holds now, asked of the kernel.
  std::set<int> heldNow(int id) const;

 private:
  void watchFolder();
  // 0, or errno when the node could not be opened.
  int open(const std::string& name);
  // A node that came while we watch: a refusal is told.
  void openLater(const std::string& name);
  // The names of the event nodes in the folder.
  std::vector<std::string> nodesIn() const;
  void close(std::map<int, InputDevice>::iterator it);
  void closeAll();
  void readDevice(int id);
  void readChanges();
  void drainAlsoWatched();
  std::map<int, InputDevice>::iterator byNode(const std::string& node);

  std::string folder_;
  InputDeviceListener& listener_;
  NodeOpener opener_;
  int epoll_;
  int inotify_;
  int folderWatch_ = -1;
  int parentWatch_ = -1;
  int alsoWatched_ = -1;
  int nextId_ = 1;
  std::map<int, InputDevice> devices_;
  std::set<std::string> skipped_;
  // Nodes that are neither keyboard nor mouse: not opened again.
  std::set<std::string> unwanted_;
};

}  // namespace pressomat::evdev
