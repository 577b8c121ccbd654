// The short time slice the tick's thread asks for: what the kernel holds for
// the thread afterwards, its policy and nice value as they were, and the
// default again for what the thread starts.
#include "linux_program/process/short_slices.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <thread>

namespace pressomat {
namespace {

// Runs `body` on a thread of its own, so that nothing it asks of the
// scheduler stays with the test's thread.
void onAThreadOfItsOwn(const std::function<void()>& body) { std::thread(body).join(); }

// The policy alone, without the flag that asks for the default in children.
int policyOfThisThread() { return sched_getscheduler(0) & ~SCHED_RESET_ON_FORK; }

int niceOfThisThread() { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); }

// Makes the calling thread ordinary, batch or idle, at nice 5.
void scheduleThisThread(int policy) {
  const sched_param none{};
  ASSERT_EQ(sched_setscheduler(0, policy, &none), 0);
  ASSERT_EQ(setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5), 0);
}

TEST(ShortSlices, AnOrdinaryThreadKeepsItsPolicyAndNiceAndGetsTheShortSlice) {
  for (const int policy : {SCHED_OTHER, SCHED_BATCH}) {
    SCOPED_TRACE(policy);
    onAThreadOfItsOwn([policy] {
      scheduleThisThread(policy);
      ASSERT_TRUE(askForShortSlices());
      EXPECT_EQ(policyOfThisThread(), policy);
      EXPECT_EQ(niceOfThisThread(), 5);
      // Kernels before 6.12 keep no slice per thread.
      if (const auto slice = sliceOfThisThread()) {
        EXPECT_EQ(*slice, kShortSlice);
      }
    });
  }
}

TEST(ShortSlices, AnIdleThreadIsLeftAsItIs) {
  onAThreadOfItsOwn([] {
    scheduleThisThread(SCHED_IDLE);
    const auto before = sliceOfThisThread();
    EXPECT_FALSE(askForShortSlices());
    EXPECT_EQ(policyOfThisThread(), SCHED_IDLE);
    EXPECT_EQ(sliceOfThisThread(), before);
  });
}

TEST(ShortSlices, WhatTheThreadStartsGetsTheDefaultAgain) {
  onAThreadOfItsOwn([] {
    scheduleThisThread(SCHED_OTHER);
    const auto defaultSlice = sliceOfThisThread();
    ASSERT_TRUE(askForShortSlices());
    const pid_t child = fork();
    if (child == 0) _exit(sliceOfThisThread() == defaultSlice && niceOfThisThread() == 5 ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child kept the short slice, or lost its nice value";
  });
}

}  // namespace
}  // namespace pressomat
