// The evdev desktop keeps the promises of every desktop and those of both
// Linux backends, with devices that umockdev fakes in the user's hand.
#include <gtest/gtest.h>

#include "tests/desktop/desktop_backend_contract.h"
#include "tests/desktop/desktop_input_contract.h"
#include "tests/evdev/evdev_hand.h"

namespace pressomat::contract {

INSTANTIATE_TYPED_TEST_SUITE_P(Evdev, DesktopInputContract, EvdevHand);
INSTANTIATE_TYPED_TEST_SUITE_P(Evdev, DesktopBackendContract, EvdevHand);

}  // namespace pressomat::contract
