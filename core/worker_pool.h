// A small fixed pool of worker threads for the analyses of one decision. The
// calling thread hands out a batch of jobs, works on them too, and returns
// when every job is done; the jobs of a batch must not depend on each other.
// Each worker thread keeps its own small element pool (pool_alloc_small) and,
// being a thread of its own, its own search session; the log lines of a
// job are written by the calling thread after the batch, in job order.
#pragma once

// The most threads a batch runs on, the caller included: 0 = every core
// (the default), 1 = the caller alone, in job order.
void set_worker_cap(int threads);
int get_worker_cap();
// The threads a batch runs on now.
int get_worker_count();
// The cores the process may run on.
int core_count();

// Runs job(index, data) for every index below count and returns when all
// have ended.
void run_worker_jobs(int count, void (*job)(int index, void* data), void* data);
