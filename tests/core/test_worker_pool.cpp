// The worker pool: every job of a batch runs once, whatever the thread cap,
// and the log lines the jobs write reach the log's sinks on the calling
// thread after the batch, in job order.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/log.h"
#include "core/worker_pool.h"

namespace {

std::vector<std::string> lines;
std::vector<std::thread::id> writers;
void monitor(const char* text, bool) {
  lines.push_back(text);
  writers.push_back(std::this_thread::get_id());
}

struct batch {
  std::vector<std::atomic<int>> runs;
  explicit batch(int n) : runs(n) {}
};

void job(int index, void* data) {
  static_cast<batch*>(data)->runs[index]++;
  log_message(LOG_SYSERR, "job %d\n", index);
}

TEST(WorkerPool, EveryJobRunsOnceAndItsLogLinesFollowInJobOrder) {
  reset_log_state();
  set_log_monitor_sink(monitor);
  const int count = 40;
  std::vector<std::string> in_order;
  for (int i = 0; i < count; i++) in_order.push_back("job " + std::to_string(i) + "\n");
  for (int cap : {1, 2, 4, 0}) {
    SCOPED_TRACE(cap);
    set_worker_cap(cap);
    lines.clear();
    writers.clear();
    batch b(count);
    run_worker_jobs(count, job, &b);
    for (int i = 0; i < count; i++) EXPECT_EQ(b.runs[i], 1) << i;
    EXPECT_EQ(lines, in_order);
    for (std::thread::id id : writers) EXPECT_EQ(id, std::this_thread::get_id());
  }
  set_worker_cap(0);
  set_log_monitor_sink(nullptr);
}

}  // namespace

// A process narrowed to fewer cores (taskset, a container's cpuset) gets a
// pool of that many threads, not one per core of the machine.
TEST(WorkerPool, EveryCoreMeansTheCoresTheProcessMayRunOn) {
  cpu_set_t all, one;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  CPU_ZERO(&one);
  for (int c = 0; c < CPU_SETSIZE; c++)
    if (CPU_ISSET(c, &all)) {
      CPU_SET(c, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  set_worker_cap(0);
  int narrowed = core_count(), workers = get_worker_count();
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(narrowed, 1);
  EXPECT_EQ(workers, 1);
  EXPECT_EQ(core_count(), CPU_COUNT(&all));
}
