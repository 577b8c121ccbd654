// A private X server for one test: Xvfb on a display number it picks itself.
// It ends with its last client, so a test that dies leaves no server behind.
#pragma once

#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace pressomat::e2e {

class XvfbServer {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  // Starts it and waits until it accepts clients. Throws when it cannot.
  XvfbServer();
  const std::string& display() const { return display_; }
  // Ends it at once, as a crash would.
  void kill();

 private:
  std::unique_ptr<ChildProcess> process_;
  std::string display_;
};

}  // namespace pressomat::e2e
