// Stand-in for the bid simulation and conventions as the configuration sets
// them (the rule language's settings are real).
#include "bidding/config_services.h"
#include <cstring>

#include "tests/fakes/fake_journal.h"

namespace {
int bidsimul[2], initial_bidsimul[2];
int bidsimul_changed = 1;
}  // namespace

__attribute__((weak)) void set_bidsimul_mode(int side, int mode, char origin) {
  bidsimul[side & 1] = mode;
  if (origin == 'I') initial_bidsimul[side & 1] = mode;
  if (origin != 'I' && origin != 'T') bidsimul_changed = 1;
}
__attribute__((weak)) int get_bidsimul_mode(int side) { return bidsimul[side & 1]; }
__attribute__((weak)) int get_initial_bidsimul_mode(int side) { return initial_bidsimul[side & 1]; }
__attribute__((weak)) const char* get_bidsimul_mode_name(int mode) { return mode == 2 ? "ext" : mode == 1 ? "off" : "auto"; }
__attribute__((weak)) int swap_bidsimul_changed(int value) {
  int old = bidsimul_changed;
  bidsimul_changed = value;
  return old;
}
__attribute__((weak)) void make_convention(int pair, FILE* file) {
  char line[64] = {0};
  if (!fgets(line, sizeof line, file)) line[0] = 0;
  line[strcspn(line, "\r\n")] = 0;
  fake_note("make_convention %d %s", pair, line);
}
