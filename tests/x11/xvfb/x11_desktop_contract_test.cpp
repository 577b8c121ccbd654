// The X11 desktop keeps the promises of every desktop and those of both
// Linux backends, on a private Xvfb in the user's hand.
#include <gtest/gtest.h>

#include "tests/desktop/desktop_backend_contract.h"
#include "tests/desktop/desktop_input_contract.h"
#include "tests/x11/xvfb/x11_hand.h"

namespace pressomat::contract {

INSTANTIATE_TYPED_TEST_SUITE_P(X11, DesktopInputContract, X11Hand);
INSTANTIATE_TYPED_TEST_SUITE_P(X11, DesktopBackendContract, X11Hand);

}  // namespace pressomat::contract
