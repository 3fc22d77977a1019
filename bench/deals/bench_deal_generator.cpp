// Deals per second of the generator beside dealer's, run for run alike: both
// print every deal they produce as one line to the null device, ours with the
// program's own deal text; with the filter "North holds 20 or more high-card
// points" both print only the accepted deals, and the rate counts every deal
// generated (dealer's count from its closing statistics). Each side is timed
// by its own processor time (user and system) and the median of several runs
// is reported, so a loaded machine slows both alike.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/card_table.h"
#include "core/deal_record.h"
#include "core/game_state.h"
#include "files/deal_filter.h"
#include "files/deal_generator.h"

namespace {

const char* const DEALER_PATH = "/usr/games/dealer";

double seconds_of(const struct rusage& usage) {
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double own_seconds() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return seconds_of(usage);
}

struct Run {
  long generated;
  double seconds;
};

// Deals until `wanted` deals pass the active filter, each accepted deal
// printed as its deal line.
Run run_ours(FILE* sink, long wanted) {
  char line[DEAL_LINE_SIZE];
  long generated = 0, accepted = 0;
  double start = own_seconds();
  deal_cards(42, false);
  while (accepted < wanted) {
    deal_cards(0, false);
    generated++;
    if (check_deal_filter() != 1) continue;
    accepted++;
    fputs(format_deal_line(line, nullptr), sink);
    putc('\n', sink);
  }
  fflush(sink);
  return {generated, own_seconds() - start};
}

// dealer with the program text on its standard input; its statistics go to
// a temporary file when the deals generated must be read from them (the
// filtered run prints few deals), else with the deals to the null device.
// generated < 0 when dealer cannot run.
Run run_dealer(const char* program_text, long produced, bool count_from_output) {
  Run run{-1, 0};
  int input[2];
  if (access(DEALER_PATH, X_OK) != 0 || pipe(input) != 0) return run;
  FILE* output = count_from_output ? tmpfile() : nullptr;
  int out_fd = output ? fileno(output) : open("/dev/null", O_WRONLY);
  pid_t child = fork();
  if (child == 0) {
    dup2(input[0], 0);
    dup2(out_fd, 1);
    close(input[0]);
    close(input[1]);
    execl(DEALER_PATH, "dealer", "-s", "42", (char*)nullptr);
    _exit(127);
  }
  close(input[0]);
  if (write(input[1], program_text, strlen(program_text)) < 0) perror("dealer input");
  close(input[1]);
  int status = 0;
  struct rusage usage;
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    if (output) fclose(output);
    else close(out_fd);
    return run;
  }
  run.seconds = seconds_of(usage);
  run.generated = produced;
  if (output) {
    char text[256];
    rewind(output);
    while (fgets(text, sizeof text, output)) sscanf(text, "Generated %ld hands", &run.generated);
    fclose(output);
  } else {
    close(out_fd);
  }
  return run;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs both sides `rounds` times and prints the medians of deals per second.
void compare(const char* what, FILE* sink, long produced, const char* condition, int rounds) {
  char program[160];
  snprintf(program, sizeof program, "%sproduce %ld\naction printoneline\n", condition, produced);
  std::vector<double> ours, theirs;
  long generated = 0, dealer_generated = 0;
  for (int i = 0; i < rounds; i++) {
    Run own = run_ours(sink, produced);
    ours.push_back(own.generated / own.seconds);
    generated = own.generated;
    Run other = run_dealer(program, produced, condition[0] != 0);
    if (other.generated > 0) {
      theirs.push_back(other.generated / other.seconds);
      dealer_generated = other.generated;
    }
  }
  printf("%-42s printed %7ld  ours %9ld generated %10.0f deals/s", what, produced, generated, median(ours));
  if (theirs.empty()) {
    printf("  dealer not available\n");
    return;
  }
  double rate = median(theirs);
  printf("  dealer %9ld generated %10.0f deals/s  ours/dealer %.2f\n", dealer_generated, rate, median(ours) / rate);
}

}  // namespace

int main(int argc, char** argv) {
  long count = argc > 1 ? atol(argv[1]) : 400000;
  long accepted = argc > 2 ? atol(argv[2]) : 5000;
  int rounds = argc > 3 ? atoi(argv[3]) : 5;
  FILE* sink = fopen("/dev/null", "w");
  if (!sink || count < 1 || accepted < 1 || rounds < 1) {
    fprintf(stderr, "usage: bench_deal_generator [deals] [accepted] [rounds]\n");
    return 2;
  }
  init_card_state();
  set_dealer_seat(0);
  reset_deal_filter();
  printf("median of %d runs, processor time\n", rounds);
  compare("no filter, every deal printed", sink, count, "", rounds);

  DealFilter f;
  clear_deal_filter(&f);
  f.join = 1;
  f.groups[0].join = 1;
  f.groups[0].bounds[FC_HCP][0] = 20;
  f.search = 1 << 30;
  set_deal_filter(&f);
  compare("filter North hcp >= 20, accepted printed", sink, accepted, "condition hcp(north) >= 20\n", rounds);
  fclose(sink);
  return 0;
}
