#include "core/worker_pool.h"

#include <sched.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "core/log.h"
#include "core/pools.h"

namespace {

int g_cap = 0;

// A stream: jobs are taken by number in the order added; a job's log lines
// are written once the caller has waited for it.
struct stream_state {
  void (*job)(int, void*) = nullptr;
  std::vector<void*> items;
  std::deque<std::vector<held_log_line>> logs;  // each job's log lines (stay in place as jobs are added)
  std::vector<char> done;
  int next = 0, written = 0;
};

// The pool's stream, shared with the worker threads under the lock.
struct pool_state {
  std::mutex lock;
  std::condition_variable work;   // a job was added
  std::condition_variable ended;  // a job ended
  stream_state stream;
  int threads = 0;  // worker threads started (the caller not counted)
  int taking = 0;   // workers that take part in the stream (the first ones)
};

// A job that hands out jobs of its own runs them itself.
thread_local bool t_in_job = false;
// The stream this thread opened: the pool's, or (one thread, or within a
// job of the pool's) one it runs alone when it waits; an alone stream holds
// no other stream of its thread's.
thread_local stream_state t_alone;
thread_local bool t_opened_alone = false;

// Made once, never destroyed: the workers wait on it to the end of the program.
pool_state& pool() {
  static pool_state* p = new pool_state;
  return *p;
}

stream_state& opened() { return t_opened_alone ? t_alone : pool().stream; }

// Takes and runs the next job of the pool's stream. The lock is held on
// entry and on return.
void run_job(pool_state& p, std::unique_lock<std::mutex>& guard) {
  stream_state& s = p.stream;
  int index = s.next++;
  void* item = s.items[(size_t)index];
  std::vector<held_log_line>* lines = &s.logs[(size_t)index];
  guard.unlock();
  t_in_job = true;
  hold_log_lines(lines);
  s.job(index, item);
  hold_log_lines(nullptr);
  t_in_job = false;
  guard.lock();
  s.done[(size_t)index] = 1;
  p.ended.notify_all();
}

void worker_main(int id) {
  use_thread_element_pools();
  pool_state& p = pool();
  std::unique_lock<std::mutex> guard(p.lock);
  for (;;) {
    p.work.wait(guard, [&] { return p.stream.job && id < p.taking && p.stream.next < (int)p.stream.items.size(); });
    run_job(p, guard);
  }
}

bool all_done_below(const stream_state& s, int end) {
  for (int i = s.written; i < end; i++)
    if (!s.done[(size_t)i]) return false;
  return true;
}

void clear_stream(stream_state& s, void (*job)(int, void*)) {
  s.job = job;
  s.items.clear();
  s.logs.clear();
  s.done.clear();
  s.next = s.written = 0;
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
  if (get_worker_count() <= 1 || count <= 1 || t_in_job) {
    for (int i = 0; i < count; i++) job(i, data);
    return;
  }
  open_worker_stream(job);
  for (int i = 0; i < count; i++) add_worker_job(data);
  close_worker_stream();
}

void open_worker_stream(void (*job)(int index, void* item)) {
  int wanted = get_worker_count() - 1;
  t_opened_alone = wanted <= 0 || t_in_job;
  if (t_opened_alone) {
    clear_stream(t_alone, job);
    return;
  }
  pool_state& p = pool();
  std::unique_lock<std::mutex> guard(p.lock);
  for (; p.threads < wanted; p.threads++) std::thread(worker_main, p.threads).detach();
  p.taking = wanted;
  clear_stream(p.stream, job);
}

int add_worker_job(void* item) {
  if (t_opened_alone) {
    t_alone.items.push_back(item);
    return (int)t_alone.items.size() - 1;
  }
  pool_state& p = pool();
  std::unique_lock<std::mutex> guard(p.lock);
  stream_state& s = p.stream;
  s.items.push_back(item);
  s.logs.emplace_back();
  s.done.push_back(0);
  p.work.notify_all();
  return (int)s.items.size() - 1;
}

void wait_worker_jobs(int end) {
  stream_state& s = opened();
  if (t_opened_alone) {
    // One thread: the jobs run here in their order, their lines written as they go.
    for (; s.next < end && s.next < (int)s.items.size(); s.next++) s.job(s.next, s.items[(size_t)s.next]);
    return;
  }
  pool_state& p = pool();
  std::unique_lock<std::mutex> guard(p.lock);
  if (end > (int)s.items.size()) end = (int)s.items.size();
  while (s.next < end) run_job(p, guard);
  p.ended.wait(guard, [&] { return all_done_below(s, end); });
  std::vector<std::vector<held_log_line>> lines;
  for (; s.written < end; s.written++) lines.push_back(std::move(s.logs[(size_t)s.written]));
  guard.unlock();
  for (const std::vector<held_log_line>& job_lines : lines) write_held_log_lines(job_lines);
}

void close_worker_stream() {
  wait_worker_jobs((int)opened().items.size());
  if (t_opened_alone) {
    // Within a job of the pool's stream: back to that stream.
    t_alone.job = nullptr;
    t_opened_alone = false;
    return;
  }
  pool_state& p = pool();
  std::unique_lock<std::mutex> guard(p.lock);
  p.stream.job = nullptr;
  p.taking = 0;
}
