// What a program costs while it waits and while it clicks, as one run of
// the benchmark measures it and the report shows it.
#pragma once

#include <chrono>

namespace pressomat::bench {

// What a program and the server answering it spent over one span, in
// percent of one core.
struct CpuShare {
  double program = 0;
  double server = 0;  // the X server, or under Wine the prefix's wineserver
  double others = 0;  // under Wine: the prefix's other processes
  double together() const { return program + server; }
};

struct CostSample {
  CpuShare paused;
  CpuShare idle;      // started, nothing latched
  CpuShare clicking;  // at delay 0, three buttons latched
  // The same once the window is unmapped, as a window manager does when the
  // program minimises itself on starting: Xvfb has none, so the window
  // otherwise stays on screen and redraws its counters at every click.
  CpuShare clickingMinimised;
  double clicksPerSecond[3] = {0, 0, 0};  // while clicking, by button
  double peakRssKiB = 0;
  // The resident set when paused, apart: the program's own memory, and the
  // pages of files it maps (shared libraries and fonts, shared with every
  // other process that maps them).
  double anonymousRssKiB = 0, fileRssKiB = 0;
};

struct CostSpans {
  std::chrono::milliseconds settle;  // after a change, before measuring
  std::chrono::milliseconds idle, clicking, paused;
};

}  // namespace pressomat::bench
