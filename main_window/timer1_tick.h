// One tick of Timer1 as both front ends' timers run it: the form's tick, and
// what its timer needs to know of it for the pacing.
#pragma once

#include "click_engine/pacing.h"
#include "main_window/form_auto_click.h"

namespace pressomat {

TickReport runTimer1Tick(formAutoClick& form);

}  // namespace pressomat
