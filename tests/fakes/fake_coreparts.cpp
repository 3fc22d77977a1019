// Stand-in for core parts not built yet: the remark lists and the external
// engine adapter.
#include "core/deal_record.h"
#include "core/extern_engine.h"
#include "tests/fakes/fake_journal.h"

void clear_remark_list() { fake_note("clear_remark_list"); }
void wb5_reset() { fake_note("wb5_reset"); }
void wb5_new_deal(int seat) { fake_note("wb5_new_deal %d", seat); }
void wb5_make_bid(int seat) { fake_note("wb5_make_bid %d", seat); }
void wb5_make_move(int seat) { fake_note("wb5_make_move %d", seat); }
char* format_deal_line(char* out, const full_deal*) {
  snprintf(out, 256, "N 0 fake deal line");
  return out;
}
