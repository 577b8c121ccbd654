// A private X server for one test: Xvfb on a display number it picks itself.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace pressomat::e2e {

class ChildProcess;

class XvfbServer {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  enum class Lifetime {
    // It ends with its last client, so a test that dies leaves no server
    // behind.
    endsWithLastClient,
    // It outlives its clients: Wine connects and lets go many times over
    // while a session lasts.
    untilDestroyed,
  };

  // Starts it with `screens` screens of kWidth x kHeight and waits until it
  // accepts clients. Throws when it cannot.
  explicit XvfbServer(Lifetime lifetime = Lifetime::endsWithLastClient, int screens = 1);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  const std::string& display() const { return display_; }
  // Its process, for what it costs.
  pid_t pid() const;
  // Ends it at once, as a crash would.
  void kill();

 private:
  std::unique_ptr<ChildProcess> process_;
  std::string display_;
};

}  // namespace pressomat::e2e
