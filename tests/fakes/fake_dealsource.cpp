// Stand-in for the deal sources (tests that do not link the files library).
#include <cstring>

#include "core/game/deal_source.h"
#include "tests/fakes/fake_journal.h"

void restart_deal(int keep) {
  fake_note("restart_deal %d", keep);
  if (fake_restart_deal) fake_restart_deal(keep);
}
bool has_play_start() { return false; }
bool is_undo_allowed_by_play_start() { return true; }
void set_deal_source_user() { fake_note("set_deal_source_user"); }
void give_back_temporary_kinds() { fake_note("give_back_temporary_kinds"); }
int get_deal_source(char* reference) {
  if (reference) strcpy(reference, "U");
  return 3;
}
void set_default_next_deal(const char* reference, int, int) {
  fake_note("set_default_next_deal %s", reference);
}
