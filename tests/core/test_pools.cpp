/*
 * Checks the memory pools: which pool serves a size, how freed elements and chunks are used again,
 * how the fixed pool hands out offsets, and how a change of memory model rebuilds everything. The
 * fixed pool needs its size defined before it is allocated, and offsets are taken after that. Pool
 * state is global, so the fixture resets it around each test, which also drops registered release
 * hooks.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/log.h"
#include "core/pools.h"

namespace {

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_log_state();
    reset_pool_state();
    memory_model();
  }
  void TearDown() override { reset_pool_state(); }
};

TEST_F(PoolTest, SizesMapToPools) {
  // Each pair of sizes sits on either side of a limit. With bid set the limits tested are 12, 24
  // and 96 bytes; without it, anything above 24 is already a tagged block.
  struct Case {
    size_t bytes;
    bool bid;
    int pool;  // 6 = tagged block
  } cases[] = {{1, true, 0},  {12, true, 0}, {13, true, 1},  {24, true, 1}, {25, true, 3},
               {96, true, 5}, {97, true, 6}, {12, false, 2}, {24, false, 2}, {25, false, 6}};
  for (const Case& c : cases) EXPECT_EQ(pool_for_size(c.bytes, c.bid), c.pool) << c.bytes;
}

TEST_F(PoolTest, ElementsAreZeroedAndReused) {
  char* a = (char*)pool_alloc(20, "t");
  memset(a, 0x5a, 20);
  pool_free(a, 20);
  char* b = (char*)pool_alloc(20, "t");
  EXPECT_EQ(a, b);
  // 20 bytes were asked for but the element has 24, and all of it must be zero, not just the
  // requested part.
  for (int i = 0; i < 24; i++) EXPECT_EQ(b[i], 0);
  void* big = pool_alloc(500, "big");  // a tagged block
  pool_free(big, 500);
}

TEST_F(PoolTest, ResetRethreadsWithoutNewChunks) {
  for (int i = 0; i < 2600; i++) pool_alloc_small(8, "t");  // two chunks of 2500
  EXPECT_EQ(get_pool_chunk_count(2), 2);
  reset_pools(false);
  // 4000 elements fit in the 5000 places of the two chunks kept by the reset, so no third one is
  // needed.
  for (int i = 0; i < 4000; i++) pool_alloc_small(8, "t");
  EXPECT_EQ(get_pool_chunk_count(2), 2);
}

TEST_F(PoolTest, FixedPoolAlignsAndOverflowIsFatal) {
  def_pool_fix(100);
  alloc_pool_fix();
  EXPECT_EQ(pool_fix(3, "a"), 0u);
  // Offsets are rounded up to a multiple of 4: 3 bytes end at 4, then 5 more end at 9 and round to
  // 12.
  EXPECT_EQ(pool_fix(5, "b"), 4u);
  EXPECT_EQ(pool_fix(1, "c"), 12u);
  def_pool_fix(5000);  // late: ignored
  // The next free offset is 16, and 16 + 90 passes the limit of 100. Had the late size of 5000
  // counted, the request would fit.
  EXPECT_EXIT(pool_fix(90, "d"), ::testing::ExitedWithCode(15), "");
}

TEST_F(PoolTest, FixedPoolBeyond64KIsAddressable) {
  def_pool_fix(200000);
  alloc_pool_fix();
  pool_fix(70000, "first");
  uint32_t offset = pool_fix(16, "second");
  // 70000 does not fit in 16 bits, so a narrower offset would wrap.
  EXPECT_EQ(offset, 70000u);
  memset(fixpool_at(offset), 1, 16);
  EXPECT_EXIT(pool_fix2(40001, "x"), ::testing::ExitedWithCode(15), "");
}

TEST_F(PoolTest, MemoryModel) {
  set_memory_model(0, 'U');
  EXPECT_EQ(get_memory_model(), 1);
  set_memory_model(9, 'I');
  EXPECT_EQ(get_memory_model(), 5);
  EXPECT_EQ(get_initial_memory_model(), 5);
  // Reads the change made above and clears the flag, so the second call reports only the repeated
  // setting of model 5.
  EXPECT_TRUE(set_memory_model_flag(false));
  set_memory_model(5, 'U');
  EXPECT_FALSE(set_memory_model_flag(false));  // same model: nothing changed
  int mb[][2] = {{15, 1}, {16, 2}, {31, 2}, {32, 3}, {95, 4}, {96, 5}};
  for (auto& m : mb) EXPECT_EQ(memory_model_for_megabytes(m[0]), m[1]) << m[0];
  EXPECT_EQ(memory_model_megabytes(0), 8);
  EXPECT_EQ(memory_model_megabytes(4), 48);
}

TEST_F(PoolTest, ModelChangeRebuildsPools) {
  pool_alloc(10, "t");
  EXPECT_EQ(get_pool_chunk_count(0), 1);
  set_memory_model(2, 'U');
  EXPECT_EQ(get_pool_chunk_count(0), 0);
  EXPECT_EQ(pool_for_size(10, true), 0);
}

// The owners of pool-held tables hear of a rebuild before it happens.
int hook_calls = 0;
// Starting at -1 shows that the 0 checked later was really passed to the hook.
int hook_keep = -1;
int hook_chunks = -1;
void count_release(int keep) {
  hook_calls++;
  hook_keep = keep;
  hook_chunks = get_pool_chunk_count(0);   // the pools still stand
}

TEST_F(PoolTest, ModelChangeRunsTheReleaseHooksFirst) {
  hook_calls = 0;
  add_pool_release_hook(count_release);
  add_pool_release_hook(count_release);   // once only
  pool_alloc(10, "t");
  set_memory_model(2, 'U');
  EXPECT_EQ(hook_calls, 1);
  EXPECT_EQ(hook_keep, 0);
  EXPECT_EQ(hook_chunks, 1);
  set_memory_model(2, 'U');   // same model: no rebuild
  EXPECT_EQ(hook_calls, 1);
  reset_pool_state();          // the owners are told before the pools go
  EXPECT_EQ(hook_calls, 2);
  memory_model();
  set_memory_model(3, 'U');
  EXPECT_EQ(hook_calls, 2);   // forgotten with the reset
}

}  // namespace
