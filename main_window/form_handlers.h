// The nine handlers that the window runs; formAutoClick implements them.
#pragma once

#include "click_engine/tick_values.h"
#include "common/form_types.h"

namespace pressomat {

class FormHandlers {
 public:
  virtual ~FormHandlers() = default;

  virtual void chkButton_Click(Index index) = 0;
  virtual void chkStart_Click() = 0;
  virtual void optSetting_Click(Index index) = 0;
  virtual void hsDelay_Change() = 0;
  virtual void lblDelay_DblClick() = 0;
  virtual void Label2_Click() = 0;
  // Tells Timer1 what the tick sent and whether the timer may rest.
  virtual TickAnswer Timer1_Timer() = 0;
  virtual void Form_Load() = 0;
  virtual void Form_Unload(Flag& Cancel) = 0;
};

}  // namespace pressomat
