// Asking the kernel's scheduler to let the calling thread in at once when it
// wakes, by telling it that the thread works in short bursts. A tick works
// for microseconds, but on a machine busy with other work its wake waited
// for the running task's time slice to end (over a millisecond), and each
// click went out that much late. Linux 6.12 and later take a thread's
// requested slice for that: a shorter one than the running task's lets the
// waking thread preempt it. The thread's share of the processor stays as it
// was, and no privilege is needed.
#pragma once

#include <chrono>
#include <optional>

namespace pressomat {

// The shortest slice the kernel grants.
inline constexpr std::chrono::microseconds kShortSlice{100};

// Asks for kShortSlice for the calling thread, keeping its policy and its
// nice value; the processes it starts later get the kernel's default again.
// Does nothing for a thread that is not scheduled as an ordinary one (real
// time, idle). Returns whether the kernel took the request; an older kernel
// takes it and ignores it.
bool askForShortSlices();

// The time slice the kernel holds for the calling thread; none where it
// keeps none per thread (before Linux 6.12) or cannot tell.
std::optional<std::chrono::nanoseconds> sliceOfThisThread();

}  // namespace pressomat
