// What the programs aim at, as the report sets each figure beside its
// target. Nothing gates on them: a benchmark measures.
#pragma once

namespace pressomat::bench::targets {

// The beat, judged outside the machine's stalls.
constexpr double kMeanOffPercent = 0.5;  // mean period off the promised one
constexpr double kP95OffMs = 1.0;
constexpr double kStddevMs = 0.5;
constexpr double kWithinMs = 1.0;        // a period this close to the promised one is on the beat
constexpr double kWithinPercent = 99.0;  // of the periods, and at least the peer's share
constexpr int kBeatDelays[] = {15, 100, 1000};

// Percent of one core.
constexpr double kIdleLinuxPercent = 0.1;  // started, nothing latched: program and X server
constexpr double kIdleWinePercent = 0.2;   // the same under Wine: program and wineserver
constexpr double kPausedPercent = 0.1;     // the program
constexpr double kClickingPercent = 1.0;   // at delay 0, three buttons latched: the program

constexpr double kExeKiB = 400;  // pressomat.exe
constexpr double kStrippedLinuxKiB = 200;
constexpr double kPeakRssMiB = 8;

// No worse than before the idle work.
constexpr double kReactionMedianMs = 8;
constexpr double kReactionWorstMs = 15;
constexpr double kStartupMs = 27;

}  // namespace pressomat::bench::targets
