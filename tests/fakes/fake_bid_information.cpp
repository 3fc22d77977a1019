// Stand-in for the bidding engine's bid information in tests that link the
// bidding windows without the engine's calls: no call has shown anything.
#include <cstring>

#include "bidding/bid_information.h"

__attribute__((weak)) void init_bid_info(bid_info_entry* e) {
  memset(e, 0, sizeof *e);
  e->call = e->seat = 255;
  e->meaning = -1;
  e->natural = 1;
  e->strain = 4;
}
__attribute__((weak)) void fill_bid_info(bid_info_entry*, int, const player_mem*, const player_know*) {}
__attribute__((weak)) bool has_bid_info_meaning(const bid_info_entry*) { return false; }
__attribute__((weak)) bool add_bid_info_line(bid_info_entry*, const char*) { return false; }
__attribute__((weak)) int add_bid_info_entry(bid_info_entries*, int) { return -1; }
__attribute__((weak)) int next_bid_info_entry(bid_info_entries*, bool) { return -1; }
__attribute__((weak)) bool fill_call_help_record(int, HelpRecord*) { return false; }
