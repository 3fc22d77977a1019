// Stand-in for the deal sources where the configuration files set and write
// their references (tests that do not link the game).
#include <cstdio>
#include <cstring>

#include "core/game/deal_source.h"
#include "tests/fakes/fake_journal.h"

namespace {
char prev_ref[256];
}  // namespace

int get_deal_source(char* reference) {
  if (reference) strcpy(reference, "U");
  return DSRC_ENTERED;
}
void set_default_next_deal(const char* reference, int, int) {
  fake_note("set_default_next_deal %s", reference);
}
void set_prev_deal_ref(const char* reference) {
  snprintf(prev_ref, sizeof prev_ref, "%s", reference ? reference : "");
}
const char* get_prev_deal_ref() { return prev_ref; }
void save_prev_deal_ref(bool) {}
