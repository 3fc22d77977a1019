/*
 * Hands out memory in three ways: tagged zeroed blocks, two bump areas that are released only by a
 * full reset, and element pools that recycle small records through free lists. memory_model sets
 * up the element pools and fills two size tables; from then on an allocation looks its size up,
 * takes an element, or falls back to mem_alloc when no pool fits. The matching free repeats that
 * lookup, so it needs the same size and the same side. Worker threads may switch to pools of their
 * own, but the size tables stay shared.
 */
#include "core/pools.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/log.h"

namespace {

const int kMaxPools = 7;
const int kPoolCount = 6;
const uint32_t kFixpool2Size = 40000;

struct Chunk {
  char* base;
  // Set once the chunk's elements are linked into the free list. clear_free_lists resets it, so
  // the chunk is linked afresh before a new one is allocated.
  bool in_use;
};

struct Pool {
  char* head;  // first free element; each free element's first word is the next
  char* end;   // end of the free list (head == end: empty)
  size_t element_size;
  size_t stride;  // element_size in 8-byte steps: elements hold records with pointers
  int bid;
  int per_chunk;
  std::vector<Chunk> chunks;
};

struct PoolDef {
  size_t size;
  int per_chunk;
  int bid;
};
const PoolDef kPoolDefs[kPoolCount] = {
    {12, 5000, 1}, {24, 2500, 1}, {24, 2500, 0}, {36, 100, 1}, {60, 100, 1}, {96, 100, 1}};

Pool pools[kMaxPools];
int pool_count = 0;
// Indexed by the byte count itself, hence 97 entries for 1 to 96; lookup turns zero away before it
// reaches entry 0.
unsigned char bid_table[97];   // size 1..96 -> pool (pool_count: none)
unsigned char small_table[25]; // size 1..24 -> pool

uint32_t fixpool_size = 65000;
char* fixpool_base = nullptr;
uint32_t fixpool_used = 0;
char* fixpool2_base = nullptr;
uint32_t fixpool2_used = 0;

int model = 4;
int initial_model = 4;
bool model_changed = true;
bool pools_built = false;

// Owners of tables kept in the pools, told before a new model rebuilds them.
const int kMaxReleaseHooks = 4;
pool_release_hook release_hooks[kMaxReleaseHooks];
int release_hook_count = 0;

[[noreturn]] void out_of_memory(const char* tag) {
  log_message(LOG_SYSERR, "** ALLOC - no more memory: %s **\n", tag);
  exit_program(16);
}

// Takes the first pool of the right side that is large enough, which is the tightest fit because
// kPoolDefs lists the sizes of a side in rising order. On the bid side 13 bytes give pool 1 (24
// bytes) and 25 bytes give pool 3 (36 bytes), as pool 2 belongs to the other side.
void build_size_tables() {
  for (int size = 1; size <= 96; size++) {
    bid_table[size] = (unsigned char)pool_count;
    for (int p = 0; p < pool_count; p++)
      if (pools[p].bid == 1 && pools[p].element_size >= (size_t)size) {
        bid_table[size] = (unsigned char)p;
        break;
      }
  }
  for (int size = 1; size <= 24; size++) {
    small_table[size] = (unsigned char)pool_count;
    for (int p = 0; p < pool_count; p++)
      if (pools[p].bid == 0 && pools[p].element_size >= (size_t)size) {
        small_table[size] = (unsigned char)p;
        break;
      }
  }
}

// Forgets the elements handed out but keeps the chunks for relinking, so pointers still held into
// the shared pools must not be used or given back afterwards. The pools of worker threads are not
// touched.
void clear_free_lists() {
  for (int p = 0; p < pool_count; p++) {
    pools[p].head = pools[p].end = nullptr;
    for (Chunk& c : pools[p].chunks) c.in_use = false;
  }
}

// A worker thread's own element pools: the same sizes as the shared ones,
// chunks of its own (kept to the end of the program, as the thread is).
struct thread_pools {
  Pool pool[kMaxPools];
  bool own = false;
};
thread_local thread_pools t_pools;

Pool& pool_of(int p) {
  if (!t_pools.own) return pools[p];
  Pool& own = t_pools.pool[p];
  // A thread's pool starts with element_size 0, so the first use copies the shape of the shared
  // pool and starts with an empty list.
  if (own.element_size != pools[p].element_size) {
    own.element_size = pools[p].element_size;
    own.stride = pools[p].stride;
    own.per_chunk = pools[p].per_chunk;
    own.bid = pools[p].bid;
    own.head = own.end = nullptr;
  }
  return own;
}

void* take_element(int p) {
  Pool& pool = pool_of(p);
  size_t chunk_bytes = pool.stride * pool.per_chunk;
  if (pool.head == pool.end) {
    Chunk* chunk = nullptr;
    for (Chunk& c : pool.chunks)
      if (!c.in_use) {
        chunk = &c;
        break;
      }
    if (!chunk) {
      char* base = (char*)calloc(1, chunk_bytes);
      if (!base) {
        char name[32];
        snprintf(name, sizeof name, "pool%u", (unsigned)pool.element_size);
        out_of_memory(name);
      }
      pool.chunks.push_back({base, false});
      chunk = &pool.chunks.back();
    }
    char* base = chunk->base;
    // Links the elements in address order. The last link is base + chunk_bytes, the same value
    // that goes into end, so popping the last element leaves head == end. For 12-byte elements the
    // stride is 16 and a chunk of 5000 takes 80000 bytes.
    for (int i = 0; i < pool.per_chunk; i++) {
      char* element = base + i * pool.stride;
      char* next = element + pool.stride;
      memcpy(element, &next, sizeof next);
    }
    pool.head = base;
    pool.end = base + chunk_bytes;
    chunk->in_use = true;
  }
  char* element = pool.head;
  // The link has to be read before the memset wipes it. The clearing also removes what an earlier
  // user left, so recycled elements start zeroed like fresh ones.
  memcpy(&pool.head, element, sizeof pool.head);
  memset(element, 0, pool.element_size);
  return element;
}

// Pushes the element in front of the list, with the old head in its first word. On an empty list
// that old head is end, so the chain still stops correctly when the element comes from an earlier
// chunk.
void give_element(int p, void* element) {
  Pool& pool = pool_of(p);
  memcpy(element, &pool.head, sizeof pool.head);
  pool.head = (char*)element;
}

// Answers pool_count for "no pool", which tells the callers to use mem_alloc or mem_free. That
// covers zero bytes, sizes above the side's limit and any call before memory_model has run.
int lookup(size_t bytes, bool bid_side) {
  if (!pools_built || bytes == 0) return pool_count;
  if (bid_side) return bytes <= 96 ? bid_table[bytes] : pool_count;
  return bytes <= 24 ? small_table[bytes] : pool_count;
}

void free_all_pools() {
  for (int p = 0; p < pool_count; p++) {
    for (Chunk& c : pools[p].chunks) free(c.base);
    pools[p].chunks.clear();
    pools[p].head = pools[p].end = nullptr;
  }
  pool_count = 0;
}

}  // namespace

void* mem_alloc(size_t bytes, const char* tag) {
  // Asks for at least one byte, because calloc may answer null for zero and that would be taken
  // for exhausted memory.
  void* block = calloc(1, bytes ? bytes : 1);
  if (!block) out_of_memory(tag);
  return block;
}

void mem_free(void* block) { free(block); }

// Works only before the first use of either fixed pool, since both are allocated together.
void def_pool_fix(uint32_t size) {
  if (fixpool_base) {
    log_message(LOG_SYSERR, "late call of def_pool_fix %u, ignored\n", size);
    return;
  }
  fixpool_size = size;
}

void alloc_pool_fix() {
  if (fixpool_base) {
    log_message(LOG_SYSERR, "mult call of alloc_pool_fix, ignored\n");
    return;
  }
  fixpool_base = (char*)mem_alloc(fixpool_size, "fixpool");
  fixpool2_base = (char*)mem_alloc(kFixpool2Size, "fixpool2");
  fixpool_used = fixpool2_used = 0;
}

uint32_t pool_fix(uint32_t bytes, const char* name) {
  if (!fixpool_base) alloc_pool_fix();
  // Rounds up to a multiple of 4: after 5 used bytes the next block starts at 8. The sum in the
  // test is taken in 64 bits so that a huge request cannot wrap round and seem to fit.
  uint32_t start = (fixpool_used + 3) & ~3u;
  if ((uint64_t)start + bytes > fixpool_size) {
    log_message(LOG_SYSERR, "pool_fix %u too small for %u (%s), fatal\n", fixpool_size, bytes, name);
    exit_program(15);
  }
  fixpool_used = start + bytes;
  return start;
}

void* fixpool_at(uint32_t offset) { return fixpool_base + offset; }

void* pool_fix2(uint32_t bytes, const char* name) {
  if (!fixpool2_base) alloc_pool_fix();
  uint32_t start = (fixpool2_used + 3) & ~3u;
  if ((uint64_t)start + bytes > kFixpool2Size) {
    log_message(LOG_SYSERR, "pool_fix2 %u too small for %u (%s), fatal\n", kFixpool2Size, bytes, name);
    exit_program(15);
  }
  fixpool2_used = start + bytes;
  return fixpool2_base + start;
}

void* pool_alloc(size_t bytes, const char* tag) {
  int p = lookup(bytes, true);
  return p < pool_count ? take_element(p) : mem_alloc(bytes, tag);
}

void* pool_alloc_small(size_t bytes, const char* tag) {
  int p = lookup(bytes, false);
  return p < pool_count ? take_element(p) : mem_alloc(bytes, tag);
}

// The element joins the list of the calling thread, so it belongs back on a thread that draws from
// the same set of pools.
void pool_free(void* element, size_t bytes) {
  if (!element) return;
  int p = lookup(bytes, true);
  if (p < pool_count)
    give_element(p, element);
  else
    mem_free(element);
}

void pool_free_small(void* element, size_t bytes) {
  if (!element) return;
  int p = lookup(bytes, false);
  if (p < pool_count)
    give_element(p, element);
  else
    mem_free(element);
}

void use_thread_element_pools() { t_pools.own = true; }

void reset_pools(bool rebuild_tables) {
  clear_free_lists();
  if (rebuild_tables) build_size_tables();
}

// Appends at pool_count and therefore relies on an empty array: a second run without
// free_all_pools would fill the seventh slot and then end the program. The pools come out the same
// for every model.
void memory_model() {
  for (const PoolDef& def : kPoolDefs) {
    if (pool_count >= kMaxPools) {
      log_message(LOG_SYSERR, "too many pools\n");
      exit_program(16);
    }
    Pool& pool = pools[pool_count++];
    pool.element_size = def.size;
    pool.stride = (def.size + 7) & ~(size_t)7;
    pool.per_chunk = def.per_chunk;
    pool.bid = def.bid;
  }
  clear_free_lists();
  build_size_tables();
  pools_built = true;
}

void add_pool_release_hook(pool_release_hook hook) {
  for (int i = 0; i < release_hook_count; i++)
    if (release_hooks[i] == hook) return;
  if (release_hook_count >= kMaxReleaseHooks) {
    log_message(LOG_SYSERR, "too many pool release hooks\n");
    return;
  }
  release_hooks[release_hook_count++] = hook;
}

void set_memory_model(int new_model, char origin) {
  if (new_model < 1) new_model = 1;
  if (new_model > 5) new_model = 5;
  // Done before the early return so that an initial setting equal to the current model is recorded
  // too.
  if (origin == 'I') initial_model = model;
  if (new_model == model) return;
  model = new_model;
  if (origin == 'I') initial_model = new_model;
  model_changed = true;
  if (pools_built) {
    log_message(LOG_DEBUG, "rerun memory_model\n");
    // The hooks run while the chunks still exist, since an owner may read its elements or give
    // them back while letting go.
    for (int i = 0; i < release_hook_count; i++) release_hooks[i](0);
    free_all_pools();
    memory_model();
  }
}

int get_memory_model() { return model; }
int get_initial_memory_model() { return initial_model; }

// Sets the flag and answers its old value, so a caller can test and clear it in one call.
bool set_memory_model_flag(bool flag) {
  bool old = model_changed;
  model_changed = flag;
  return old;
}

int memory_model_megabytes(int m) {
  static const int kMegabytes[] = {8, 16, 32, 48, 96};
  if (m < 1) m = 1;
  if (m > 5) m = 5;
  return kMegabytes[m - 1];
}

// Rounds down to the largest model that fits: 40 gives model 3 (32 megabytes), and anything below
// 16 still gives model 1.
int memory_model_for_megabytes(int mb) {
  if (mb < 16) return 1;
  if (mb < 32) return 2;
  if (mb < 48) return 3;
  if (mb < 96) return 4;
  return 5;
}

void log_pool_statistics() {
  log_message(LOG_DEBUG, "poolfix: alloc %u used %u (2: %u %u)\n", fixpool_size, fixpool_used,
              kFixpool2Size, fixpool2_used);
  for (int p = 0; p < pool_count; p++)
    log_message(LOG_DEBUG, "pool size %d (bid %d): chunks %d elem %d\n", (int)pools[p].element_size,
                pools[p].bid, pools[p].per_chunk, (int)pools[p].chunks.size());
}

int pool_for_size(size_t bytes, bool bid_side) { return lookup(bytes, bid_side); }

int get_pool_chunk_count(int pool) {
  return pool >= 0 && pool < pool_count ? (int)pools[pool].chunks.size() : 0;
}

void reset_pool_state() {
  // The owners of blocks let go of them before the pools go.
  for (int i = 0; i < release_hook_count; i++) release_hooks[i](0);
  free_all_pools();
  // From here lookup sends requests to mem_alloc until memory_model runs again.
  pools_built = false;
  free(fixpool_base);
  free(fixpool2_base);
  fixpool_base = fixpool2_base = nullptr;
  fixpool_used = fixpool2_used = 0;
  fixpool_size = 65000;
  model = initial_model = 4;
  model_changed = true;
  release_hook_count = 0;
}
