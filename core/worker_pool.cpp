#include "core/worker_pool.h"

#include <sched.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "core/log.h"
#include "core/pools.h"

namespace {

int g_cap = 0;

// The batch in hand: jobs are taken by index under the lock; the batch ends
// when the last taken job has ended.
struct batch_state {
  std::mutex lock;
  std::condition_variable work;   // a batch was handed out
  std::condition_variable ended;  // the batch's last job ended
  void (*job)(int, void*) = nullptr;
  void* data = nullptr;
  int count = 0, next = 0, running = 0;
  long serial = 0;
  int threads = 0;  // worker threads started (the caller not counted)
  int taking = 0;   // workers that take part in the batch (the first ones)
  std::vector<std::vector<held_log_line>> logs;  // each job's log lines
};

// A job that hands out jobs of its own runs them itself.
thread_local bool t_in_job = false;

// Made once, never destroyed: the workers wait on it to the end of the program.
batch_state& state() {
  static batch_state* s = new batch_state;
  return *s;
}

// Takes and runs jobs of the batch until none is left. The lock is held on
// entry and on return.
void work_off(batch_state& s, std::unique_lock<std::mutex>& guard) {
  while (s.next < s.count) {
    int index = s.next++;
    s.running++;
    std::vector<held_log_line>* lines = &s.logs[index];
    guard.unlock();
    t_in_job = true;
    hold_log_lines(lines);
    s.job(index, s.data);
    hold_log_lines(nullptr);
    t_in_job = false;
    guard.lock();
    if (--s.running == 0 && s.next >= s.count) s.ended.notify_all();
  }
}

void worker_main(int id) {
  use_thread_element_pools();
  batch_state& s = state();
  std::unique_lock<std::mutex> guard(s.lock);
  long seen = 0;
  for (;;) {
    s.work.wait(guard, [&] { return s.serial != seen; });
    seen = s.serial;
    if (id < s.taking) work_off(s, guard);
  }
}

}  // namespace

int core_count() {
  // The cores the process may run on (a narrowed affinity counts), else the
  // machine's.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  unsigned n = std::thread::hardware_concurrency();
  return n ? (int)n : 1;
}

void set_worker_cap(int threads) { g_cap = threads < 0 ? 0 : threads; }
int get_worker_cap() { return g_cap; }

int get_worker_count() {
  int cores = core_count();
  return g_cap > 0 && g_cap < cores ? g_cap : cores;
}

void run_worker_jobs(int count, void (*job)(int index, void* data), void* data) {
  int threads = get_worker_count();
  if (threads <= 1 || count <= 1 || t_in_job) {
    for (int i = 0; i < count; i++) job(i, data);
    return;
  }
  batch_state& s = state();
  std::unique_lock<std::mutex> guard(s.lock);
  int wanted = (threads < count ? threads : count) - 1;
  for (; s.threads < wanted; s.threads++) std::thread(worker_main, s.threads).detach();
  s.taking = wanted;
  s.job = job;
  s.data = data;
  s.count = count;
  s.next = 0;
  s.logs.assign(count, {});
  s.serial++;
  s.work.notify_all();
  work_off(s, guard);
  s.ended.wait(guard, [&] { return s.running == 0; });
  s.job = nullptr;
  s.count = s.next = 0;
  std::vector<std::vector<held_log_line>> lines;
  lines.swap(s.logs);
  guard.unlock();
  for (const std::vector<held_log_line>& job_lines : lines) write_held_log_lines(job_lines);
}
