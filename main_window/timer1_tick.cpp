#include "main_window/timer1_tick.h"

namespace pressomat {

TickReport runTimer1Tick(formAutoClick& form) {
  TickReport report;
  report.ran = form.model().tick();
  report.clicked = report.ran && form.engine().lastTickClicked();
  report.engineMayRest = form.engine().mayRest();
  return report;
}

}  // namespace pressomat
