// Stand-in for the conventions as the configuration reads them from a
// bidding-system file (the rule language's settings and the bid-simulation
// modes are real): notes the pair and the file's first line.
#include <cstdio>
#include <cstring>

#include "files/bidding_systems.h"
#include "tests/fakes/fake_journal.h"

namespace {
void note_conventions(int pair, FILE* file) {
  char line[64] = {0};
  if (!fgets(line, sizeof line, file)) line[0] = 0;
  line[strcspn(line, "\r\n")] = 0;
  fake_note("make_convention %d %s", pair, line);
}
}  // namespace

void use_fake_convention_reader() { set_convention_reader(note_conventions); }
