// The benchmark's CPU figures: a thread that ends within a span must not
// take what it spent before the span off the process's figure, and a
// process that ended must read as unknown, not as idle.
#include "bench/process_cpu.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace pressomat::bench {
namespace {

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void spinFor(double cpuMs) {
  const double until = threadCpuMs() + cpuMs;
  while (threadCpuMs() < until) {
  }
}

TEST(CpuSpan, AThreadEndingWithinTheSpanTakesNothingOffTheRest) {
  std::atomic<bool> spent{false}, end{false};
  std::thread busy([&] {
    spinFor(60);  // before the span: none of it belongs to the span
    spent = true;
    while (!end) std::this_thread::yield();
  });
  while (!spent) std::this_thread::sleep_for(std::chrono::milliseconds(5));

  const CpuSpan span({getpid()});
  end = true;
  busy.join();
  spinFor(5);
  const double percent = span.percents().at(0);
  EXPECT_GT(percent, 0.0) << "the ended thread's earlier time was taken off";
}

TEST(CpuSpan, AProcessThatEndedReadsAsUnknown) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char byte;
    close(pipeFds[1]);
    (void)!read(pipeFds[0], &byte, 1);
    _exit(0);
  }
  close(pipeFds[0]);
  const CpuSpan span({child, getpid()});
  close(pipeFds[1]);  // ends the child
  ASSERT_EQ(waitpid(child, nullptr, 0), child);

  const std::vector<double> percents = span.percents();
  EXPECT_TRUE(std::isnan(percents.at(0)));
  EXPECT_FALSE(std::isnan(percents.at(1)));
}

}  // namespace
}  // namespace pressomat::bench
