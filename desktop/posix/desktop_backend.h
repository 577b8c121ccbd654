// What the Linux program needs of a desktop backend beyond the five
// operations: a descriptor its event loop watches, the hold mode's buttons,
// and letting go of everything on any end the program notices. The X11
// backend and the input-device backend both provide it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "desktop/desktop_input.h"

namespace pressomat {

class DesktopBackend : public DesktopInput {
 public:
  // Readable when input events wait, so they are taken at once rather than
  // at the next tick.
  virtual int eventDescriptor() const = 0;
  // Takes every event that waits, then tells the onInput listener.
  virtual void processEvents() = 0;
  // Whether events were read but not yet taken by a key-state query.
  virtual bool hasQueuedEvents() const = 0;
  // Whether events must be taken as they come even while ticks run (each
  // tick's key queries take them too): so while a grabbed mouse is passed
  // on, which must not stutter at the pace of the ticks.
  virtual bool needsEventsBetweenTicks() const { return true; }
  // Sends what the calls since the last send left queued: a backend may
  // hold a tick's button events back so that they leave in one write, one
  // wake of the server instead of one per event. The front end calls it
  // after every tick.
  virtual void sendQueued() {}
  // Called after events were processed, so a resting tick can run.
  virtual void onInput(std::function<void()> listener) = 0;
  // The logical buttons (1 left, 2 middle, 3 right) clicked while the user
  // holds them; empty while the clicker pauses or runs another mode.
  virtual void setClickWhileHeldButtons(const std::vector<int>& logicalButtons) = 0;
  // Lets go of any grab and of every button we hold pressed.
  virtual void letGoOfEverything() = 0;

  // How many input events it has taken so far, by any call. Each key query
  // takes the events that wait, so a tick that took one may have sampled a
  // key before the event that changed it: such a tick must not be followed
  // by a rest.
  std::uint64_t inputTaken() const { return inputTaken_; }

 protected:
  // Every event that may change what a key query answers.
  void tookInput() { ++inputTaken_; }

 private:
  std::uint64_t inputTaken_ = 0;
};

}  // namespace pressomat
