// Deals per second of the generator, without a filter and with the filter
// "North holds 20 or more high-card points", beside dealer's same runs, both
// by processor time.
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/card_table.h"
#include "core/game_state.h"
#include "files/deal_filter.h"
#include "files/deal_generator.h"

namespace {

// Processor seconds (user and system) of this process or of its finished
// children: a loaded machine slows both runs alike.
double cpu_seconds(int who) {
  struct rusage usage;
  getrusage(who, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Deals until `wanted` deals pass the active filter; answers the deals made.
long run_generator(long wanted) {
  long made = 0, accepted = 0;
  deal_cards(42, false);
  while (accepted < wanted) {
    deal_cards(0, false);
    made++;
    if (check_deal_filter() == 1) accepted++;
  }
  return made;
}

// Seconds of a dealer run (program text on its standard input), -1 when it
// cannot run.
double run_dealer(const char* program_text) {
  std::string command = std::string("printf '") + program_text + "' | /usr/games/dealer -s 42 > /dev/null 2>&1";
  double start = cpu_seconds(RUSAGE_CHILDREN);
  int rc = system(command.c_str());
  double elapsed = cpu_seconds(RUSAGE_CHILDREN) - start;
  return rc == 0 ? elapsed : -1;
}

void report(const char* what, long deals, double ours, double theirs) {
  printf("%-34s %9ld deals  ours %12.0f deals/s", what, deals, deals / ours);
  if (theirs > 0)
    printf("  dealer %12.0f deals/s  ratio %.2f\n", deals / theirs, theirs / ours);
  else
    printf("  dealer not available\n");
}

}  // namespace

int main(int argc, char** argv) {
  long count = argc > 1 ? atol(argv[1]) : 200000;
  long filtered = argc > 2 ? atol(argv[2]) : 2000;
  init_card_state();
  set_dealer_seat(0);
  reset_deal_filter();

  double start = cpu_seconds(RUSAGE_SELF);
  long made = run_generator(count);
  double ours = cpu_seconds(RUSAGE_SELF) - start;
  char program[128];
  // dealer prints what it produces; the unfiltered run prints every deal.
  snprintf(program, sizeof program, "produce %ld\\naction printpbn\\n", count);
  report("no filter (PBN printed by dealer)", made, ours, run_dealer(program));
  snprintf(program, sizeof program, "produce %ld\\naction printcompact\\n", count);
  report("no filter (compact by dealer)", made, ours, run_dealer(program));

  DealFilter f;
  clear_deal_filter(&f);
  f.join = 1;
  f.groups[0].join = 1;
  f.groups[0].bounds[FC_HCP][0] = 20;
  f.search = 1 << 30;
  set_deal_filter(&f);
  start = cpu_seconds(RUSAGE_SELF);
  made = run_generator(filtered);
  ours = cpu_seconds(RUSAGE_SELF) - start;
  snprintf(program, sizeof program, "condition hcp(north) >= 20\\nproduce %ld\\naction printcompact\\n", filtered);
  printf("filter North hcp >= 20: %ld accepted of %ld generated\n", filtered, made);
  report("filter (generated deals)", made, ours, run_dealer(program));
  return 0;
}
