/*
 * Times two fixed loops of memory writes on one block and turns the result into a proposed
 * strength. The second, much longer loop runs only when the first was quick enough. A separate
 * function grades physical memory and takes no part in the timing.
 */
#include "dialogs/machine_benchmark.h"

#include "core/log.h"
#include "core/pools.h"

namespace {

const int BLOCK_SIZE = 1048576;
const long SLOW_FIRST_LOOP = 149;

// Every write goes through a volatile pointer so that none is left out.
void write_pattern(volatile unsigned char* block, long at) {
  block[at] = 0x61;
  block[at + 1] = 0x62;
  block[at + 2] = 0x63;
  block[at + 3] = 0x00;
}

long first_loop(volatile unsigned char* block, benchmark_clock clock) {
  long start = clock();
  for (int round = 0; round < 1200; round++)
    for (int i = 0; i < 1000; i++)
      if (i & 1) {
        write_pattern(block, 2);
        block[401] = 0x65;
      }
  return clock() - start;
}

long second_loop(volatile unsigned char* block, benchmark_clock clock) {
  long start = clock();
  for (int round = 0; round < 500; round++)
    for (int c = 0; c < 100; c++) {
      // The start steps from 102400 to 1024000, so the highest byte written is 1024000 + 1000 + 3
      // = 1025003, inside the 1048576 of the block.
      long from = 102400L * (c % 10 + 1);
      for (long k = from; k <= from + 1000; k++) {
        write_pattern(block, k);
        if (k & 1) block[k / 2] = 0x65;
      }
    }
  return clock() - start;
}

struct TimeBand {
  long above;  // t2 above this value
  int strength;
};
const TimeBand BANDS[] = {{1199, 24}, {899, 27}, {599, 30}, {399, 36}, {299, 42}, {199, 48},
                          {149, 54},  {109, 60}, {79, 72},  {59, 84}};

}  // namespace

int strength_for_loop_time(long t2) {
  // The bands fall from slow to fast and the first one exceeded decides, so their order matters:
  // 250 gives 48, exactly 199 gives 54, and 59 or less falls through to 96.
  for (const TimeBand& b : BANDS)
    if (t2 > b.above) return b.strength;
  return 96;
}

int memory_model_for_machine(unsigned long long bytes) {
  const unsigned long long MB = 1048576ULL;
  if (bytes >= 250 * MB) return 5;
  if (bytes >= 120 * MB) return 4;
  if (bytes >= 60 * MB) return 3;
  if (bytes >= 40 * MB) return 2;
  return 1;
}

benchmark_result run_machine_benchmark(benchmark_clock clock) {
  auto* block = static_cast<volatile unsigned char*>(mem_alloc(BLOCK_SIZE, "PLS"));
  // These values stand when the first loop takes more than 149 ms: no second time, and the
  // strength of the slowest band.
  benchmark_result r{0, -1, 24};
  r.t1 = first_loop(block, clock);
  log_message(LOG_DEBUG, "- strength: t1 = %ld\n", r.t1);
  if (r.t1 <= SLOW_FIRST_LOOP) {
    r.t2 = second_loop(block, clock);
    log_message(LOG_DEBUG, "- strength: t2 = %ld\n", r.t2);
    r.strength = strength_for_loop_time(r.t2);
  }
  mem_free(const_cast<unsigned char*>(block));
  return r;
}
