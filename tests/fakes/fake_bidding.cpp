// Stand-in for the call choice, the explanation records, the conventions
// and the call grading: notes each call; the choice is made by the test's
// handler.
#include "bidding/bid_information.h"
#include "bidding/bid_services.h"
#include "game/bid_simulation.h"
#include "game/call_choice.h"
#include "game/call_grading.h"
#include "tests/fakes/fake_journal.h"

__attribute__((weak)) int find_bid(int bidder, int viewpoint, int mode, int given_call) {
  fake_note("find_bid %d %d %d %d", bidder, viewpoint, mode, given_call);
  if (mode == 0 && fake_choose_call) fake_choose_call(bidder);
  return 255;
}

__attribute__((weak)) void enter_know_record(int bidder, const player_know*) { fake_note("enter_know_record %d", bidder); }

// Only the path "Stayman" is in force, for N/S.
__attribute__((weak)) bool is_convention_on(int seat, const int ids[4]) {
  return (seat & 1) == 0 && ids[0] == 1 && ids[1] == -1;
}

__attribute__((weak)) int check_user_bid(int user_call, int base_grade, bool evaluate, int* engine_call, char* text) {
  fake_note("check_user_bid %d %d %d", user_call, base_grade, evaluate ? 1 : 0);
  *engine_call = user_call;
  snprintf(text, 320, "call %d", user_call);
  return 2;
}

// The table's help on a call of the auction shows nothing here.
__attribute__((weak)) void show_auction_call_help(int seat, int call, int index) {
  fake_note("show_auction_call_help %d %d %d", seat, call, index);
}

// No simulation runs here: the shell's progress hook is not called.
__attribute__((weak)) void set_sim_progress_hook(sim_progress_hook) {}
