// The machine measurement behind the strength dialog: two fixed loops of
// memory writes timed in milliseconds, and the strength and memory model that
// suit the machine.
#pragma once

// The clock in milliseconds (get_tick_ms in the program; tests inject one).
typedef long (*benchmark_clock)();

struct benchmark_result {
  long t1;
  long t2;        // -1 when the second loop was skipped
  int strength;   // proposed number of deals
};

// Runs the loops on a 1 MB block and logs the two times.
benchmark_result run_machine_benchmark(benchmark_clock clock);
// The proposal for the second loop's time.
int strength_for_loop_time(long t2);
// The proposed memory model (1..5) for the machine's physical memory.
int memory_model_for_machine(unsigned long long bytes);
