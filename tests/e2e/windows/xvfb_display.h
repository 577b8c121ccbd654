// A private X server for one test, on a display number it picks itself.
#pragma once

#include <sys/types.h>

#include <string>

namespace pressomat::e2e {

class XvfbDisplay {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  XvfbDisplay();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  const std::string& name() const { return name_; }  // ":N"

 private:
  pid_t pid_ = 0;
  std::string name_;
};

}  // namespace pressomat::e2e
