// Stand-in for the conventions as the configuration sets them (the rule
// language's settings and the bid-simulation modes are real).
#include "bidding/config_services.h"
#include <cstring>

#include "tests/fakes/fake_journal.h"

__attribute__((weak)) void make_convention(int pair, FILE* file) {
  char line[64] = {0};
  if (!fgets(line, sizeof line, file)) line[0] = 0;
  line[strcspn(line, "\r\n")] = 0;
  fake_note("make_convention %d %s", pair, line);
}
