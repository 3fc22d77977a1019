// Stand-in for the knowledge services the game core calls: notes each call.
// Weak: where a test links the real engine as well, the real one wins.
#include "bidding/bid_services.h"
#include "core/auction.h"
#include "tests/fakes/fake_journal.h"

struct player_know {
  int values[64];
};

__attribute__((weak)) void fill_adv_know(int viewpoint) { fake_note("fill_adv_know %d", viewpoint); }
__attribute__((weak)) void know_after_dummy(int viewpoint) { fake_note("know_after_dummy %d", viewpoint); }
__attribute__((weak)) void check_have_bidding_info() { fake_note("check_have_bidding_info"); }
// A new deal empties the auction, as the engine does.
__attribute__((weak)) void reset_engine_state(int kind) {
  fake_note("reset_engine_state %d", kind);
  if (kind == 2) reset_auction();
}
__attribute__((weak)) size_t get_player_know_size() { return sizeof(player_know); }
