#include "main_window/timer1_tick.h"

namespace pressomat {

TickOutcome runTimer1Tick(formAutoClick& form) {
  TickOutcome outcome;
  outcome.ran = form.model().tick();
  outcome.clicked = outcome.ran && form.engine().lastTickClicked();
  outcome.engineMayRest = form.engine().mayRest();
  return outcome;
}

}  // namespace pressomat
