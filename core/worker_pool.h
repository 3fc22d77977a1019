// A small fixed pool of worker threads for the analyses of one decision. The
// calling thread hands out jobs, works on them too, and returns when the jobs
// it waits for are done; the jobs running at one time must not depend on
// each other. Each worker thread keeps its own small element pool
// (pool_alloc_small) and, being a thread of its own, its own search session;
// the log lines of a job are written by the calling thread once the job has
// been waited for, in job order.
#pragma once

// The most threads the jobs run on, the caller included: 0 = every core
// (the default), 1 = the caller alone, in job order.
void set_worker_cap(int threads);
int get_worker_cap();
// The threads the jobs run on now.
int get_worker_count();
// The cores the process may run on.
int core_count();

// Runs job(index, data) for every index below count and returns when all
// have ended.
void run_worker_jobs(int count, void (*job)(int index, void* data), void* data);

// A stream of jobs, handed out as the caller adds them: the threads that a
// group of jobs frees start on the next group while the caller still waits
// for the first. Jobs are numbered from 0 in the order added and call
// job(number, item). One stream at a time, opened and closed by one thread.
void open_worker_stream(void (*job)(int index, void* item));
// Adds a job; answers its number. With one thread it runs when waited for.
int add_worker_job(void* item);
// Works on the stream's jobs with the other threads (the caller only on jobs
// numbered below end) and returns once every job below end has ended.
void wait_worker_jobs(int end);
// Waits for every job added and closes the stream.
void close_worker_stream();
