// Stand-in for the mini-bridge call choice (weak: the real one replaces it):
// notes each call; the choice is made by the test handler.
#include "bidding/rule_services.h"
#include "tests/fakes/fake_journal.h"

__attribute__((weak)) int mini_exec_bid(int bidder, int viewpoint, int mode, int given_call) {
  fake_note("mini_exec_bid %d %d %d %d", bidder, viewpoint, mode, given_call);
  if (mode == 0 && fake_choose_call) fake_choose_call(bidder);
  return 255;
}
