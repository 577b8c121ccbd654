// The report's costs: CPU while waiting, beside the idle peer, and while
// clicking; reaction, memory, size and start-up; each beside its target.
#pragma once

#include <ostream>

#include "bench/results.h"

namespace pressomat::bench {

void linuxCpuTable(std::ostream& out, const RunResults& r);
void wineCpuTable(std::ostream& out, const RunResults& r);
// Reaction, memory, size and start-up of the Linux program, and the size
// of the Windows program.
void figuresTable(std::ostream& out, const RunResults& r);
void costTargets(std::ostream& out, const RunResults& r);

}  // namespace pressomat::bench
