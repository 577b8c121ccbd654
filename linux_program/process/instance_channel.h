// The way a later start reaches the running instance: a Unix socket beside
// the instance lock, in the user's private runtime folder. Only the lock's
// holder listens, and it heeds only connections of its own user, so
// another account can neither pose as the instance nor command it.
#pragma once

#include <filesystem>
#include <optional>

#include "main_window/instance_command.h"

namespace pressomat {

class InstanceChannelListener {
 public:
  // Listens at `socketPath`, replacing whatever was there: only the holder
  // of the instance lock makes one, so an old socket is a crashed run's.
  explicit InstanceChannelListener(std::filesystem::path socketPath);
  ~InstanceChannelListener();
  InstanceChannelListener(const InstanceChannelListener&) = delete;
  InstanceChannelListener& operator=(const InstanceChannelListener&) = delete;

  // -1 when it could not listen; readable when a request waits.
  int fd() const { return fd_; }
  // Takes one waiting request and reads its line; nullopt when none
  // waits, it comes from another user or it asks for nothing known. A
  // sender that says nothing, or trickles its line byte by byte, holds the
  // caller up for at most a tenth of a second in all.
  std::optional<InstanceCommand> takeCommand();

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

// Sends `command` to the instance listening at `socketPath`; false when no
// one listens there or it takes no request within a second.
bool sendInstanceCommand(const std::filesystem::path& socketPath, InstanceCommand command);

}  // namespace pressomat
