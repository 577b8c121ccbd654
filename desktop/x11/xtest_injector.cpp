#include "desktop/x11/xtest_injector.h"

#include <X11/extensions/XTest.h>

namespace pressomat::x11 {

bool XTestInjector::button(int physicalButton, bool press) {
  if (!XTestFakeButtonEvent(display_, static_cast<unsigned int>(physicalButton),
                            press ? True : False, CurrentTime)) {
    return false;
  }
  return true;
}

void XTestInjector::moveTo(int x, int y) { XTestFakeMotionEvent(display_, -1, x, y, CurrentTime); }

void XTestInjector::flush() { XFlush(display_); }

}  // namespace pressomat::x11
