// The worker pool: every job of a batch or a stream runs once, whatever the
// thread cap, and the log lines the jobs write reach the log's sinks on the
// calling thread once it has waited for them, in job order.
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

struct stream_job {
  std::atomic<int> runs{0};
  int index = -1;
};

void run_stream_job(int index, void* item) {
  stream_job& j = *static_cast<stream_job*>(item);
  j.runs++;
  j.index = index;
  log_message(LOG_SYSERR, "job %d\n", index);
}

// A stream in two groups, the second added before the first is waited for:
// once the caller has waited for the first group, each of its jobs has run
// once and their lines are written, in job order; closing runs the rest.
TEST(WorkerPool, StreamWaitsForTheJobsAskedAndRunsTheRestBeforeItCloses) {
  reset_log_state();
  set_log_monitor_sink(monitor);
  const int first = 6, count = 14;
  for (int cap : {1, 2, 4, 0}) {
    SCOPED_TRACE(cap);
    set_worker_cap(cap);
    lines.clear();
    std::vector<stream_job> jobs(count);
    open_worker_stream(run_stream_job);
    for (int i = 0; i < first; i++) EXPECT_EQ(add_worker_job(&jobs[i]), i);
    for (int i = first; i < count; i++) add_worker_job(&jobs[i]);
    wait_worker_jobs(first);
    for (int i = 0; i < first; i++) EXPECT_EQ(jobs[i].runs, 1) << i;
    ASSERT_GE((int)lines.size(), first);
    for (int i = 0; i < first; i++) EXPECT_EQ(lines[i], "job " + std::to_string(i) + "\n");
    close_worker_stream();
    ASSERT_EQ((int)lines.size(), count);
    for (int i = 0; i < count; i++) {
      EXPECT_EQ(jobs[i].runs, 1) << i;
      EXPECT_EQ(jobs[i].index, i);
      EXPECT_EQ(lines[i], "job " + std::to_string(i) + "\n");
    }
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
