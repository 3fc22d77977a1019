// Named memory: tagged blocks, two fixed bump pools, six element pools with
// free lists, and the memory model.
#pragma once
#include <cstddef>
#include <cstdint>

void* mem_alloc(size_t bytes, const char* tag);
void mem_free(void* block);

void def_pool_fix(uint32_t size);
void alloc_pool_fix();
// Offsets of fixed pool 1 are 32-bit here, so the whole pool is addressable.
uint32_t pool_fix(uint32_t bytes, const char* name);
void* fixpool_at(uint32_t offset);
void* pool_fix2(uint32_t bytes, const char* name);

void* pool_alloc(size_t bytes, const char* tag);
void* pool_alloc_small(size_t bytes, const char* tag);
void pool_free(void* element, size_t bytes);
void pool_free_small(void* element, size_t bytes);
void reset_pools(bool rebuild_tables);
// The calling thread (a worker of core/worker_pool) takes elements from pools
// of its own from now on; the shared pools stay the calling threads' of the
// program.
void use_thread_element_pools();
void memory_model();
// A new model rebuilds the pools: the registered release hooks run first (with
// 0: keep nothing) so that their owners let go of what they keep in the pools.
void set_memory_model(int model, char origin);
typedef void (*pool_release_hook)(int keep);
// Registers a hook once (a second registration of the same hook is ignored).
void add_pool_release_hook(pool_release_hook hook);
int get_memory_model();
int get_initial_memory_model();
bool set_memory_model_flag(bool flag);
int memory_model_megabytes(int model);
int memory_model_for_megabytes(int megabytes);
void log_pool_statistics();

// Which element pool serves a size (pool count when none); for tests.
int pool_for_size(size_t bytes, bool bid_side);
int get_pool_chunk_count(int pool);
// Frees everything and returns to the start state (tests): the release hooks
// run first, then they are forgotten.
void reset_pool_state();
