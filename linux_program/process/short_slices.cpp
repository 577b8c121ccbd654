#include "linux_program/process/short_slices.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace pressomat {
namespace {

// The kernel's struct sched_attr (its first version, which every kernel
// with the call reads). Its own header clashes with the C library's
// <sched.h>, and the C library has no wrapper for the call.
struct SchedulingAttributes {
  std::uint32_t size = sizeof(SchedulingAttributes);
  std::uint32_t policy = 0;
  std::uint64_t flags = 0;
  std::int32_t nice = 0;
  std::uint32_t priority = 0;
  // For an ordinary thread, the slice it asks for (ns); 0 for the default.
  std::uint64_t runtime = 0;
  std::uint64_t deadline = 0;
  std::uint64_t period = 0;
};
static_assert(sizeof(SchedulingAttributes) == 48);

constexpr std::uint64_t kResetOnFork = 0x01;

bool readThisThread(SchedulingAttributes& attributes) {
  return syscall(SYS_sched_getattr, 0, &attributes, sizeof attributes, 0) == 0;
}

}  // namespace

bool askForShortSlices() {
  SchedulingAttributes attributes;
  if (!readThisThread(attributes)) return false;
  if (attributes.policy != SCHED_OTHER && attributes.policy != SCHED_BATCH) return false;
  attributes.size = sizeof attributes;
  attributes.runtime = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(kShortSlice).count());
  // A browser opened from the window has no use for it.
  attributes.flags = kResetOnFork;
  return syscall(SYS_sched_setattr, 0, &attributes, 0) == 0;
}

std::optional<std::chrono::nanoseconds> sliceOfThisThread() {
  SchedulingAttributes attributes;
  if (!readThisThread(attributes) || attributes.runtime == 0) return std::nullopt;
  return std::chrono::nanoseconds(attributes.runtime);
}

}  // namespace pressomat
