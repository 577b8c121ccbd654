// The Linux program's fixture with a mouse that behaves like a physical one:
// the server's own pointer device, whose held button keeps the core
// pointer's button down against our injected release.
#pragma once

#include <memory>

#include "tests/e2e/linux/program_fixture.h"
#include "tests/support/stand_in_mouse.h"

namespace pressomat::e2e {

class StandInMouseFixture : public LinuxProgramFixture {
 protected:
  void SetUp() override {
    LinuxProgramFixture::SetUp();
    if (HasFatalFailure()) return;
    mouse_ = std::make_unique<StandInMouse>(xvfb_->display());
  }

  void TearDown() override {
    // The programs let go of the mouse before it goes, and it goes before
    // the server does.
    programs_.clear();
    mouse_.reset();
    LinuxProgramFixture::TearDown();
  }

  std::unique_ptr<StandInMouse> mouse_;
};

}  // namespace pressomat::e2e
