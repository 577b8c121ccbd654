// The report's click timing: the tables of periods, ours beside the peer's,
// and the timing targets.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "bench/results.h"

namespace pressomat::bench {

// Every period, with the share on the beat.
void timingTable(std::ostream& out, const std::vector<TimingScenario>& scenarios);
// Without the periods that spanned a stall of the machine.
void outsideStallsTable(std::ostream& out, const std::vector<TimingScenario>& scenarios);
// Of the periods off the beat, how many a late tick explains.
void offBeatTable(std::ostream& out, const std::vector<TimingScenario>& scenarios);
// Mean, p95 and spread of each scenario, judged outside the stalls where
// those were watched.
void timingTargets(std::ostream& out, const std::string& who,
                   const std::vector<TimingScenario>& scenarios);
// The share of periods on the beat against its target and the peer's share.
void beatTargets(std::ostream& out, const std::vector<TimingScenario>& scenarios);

}  // namespace pressomat::bench
