// Stand-ins for the engines the game's player messages and replay ask
// through the record of game/engine_calls.h: each notes its call in the
// journal; a call or card is made by the test's handler.
#include <cstdio>

#include "game/engine_calls.h"
#include "tests/fakes/fake_journal.h"

namespace {
// Journals the engine requests and lets the test's handlers make the call or card. The functions
// are local to this file and are reached through the record from get_engine_calls, which the two
// installers at the end fill. The 255 returned is the same whether or not a handler acted; a
// handler's effect shows only in what it changes itself.
int find_bid(int bidder, int viewpoint, int mode, int given_call) {
  fake_note("find_bid %d %d %d %d", bidder, viewpoint, mode, given_call);
  if (mode == 0 && fake_choose_call) fake_choose_call(bidder);
  return 255;
}

int mini_exec_bid(int bidder, int viewpoint, int mode, int given_call) {
  fake_note("mini_exec_bid %d %d %d %d", bidder, viewpoint, mode, given_call);
  if (mode == 0 && fake_choose_call) fake_choose_call(bidder);
  return 255;
}

void enter_know_record(int bidder, const player_know*) { fake_note("enter_know_record %d", bidder); }

// Agrees with the user by handing the same call back as the engine's, with a fixed grade of 2. The
// text buffer must hold 320 characters.
int check_user_bid(int user_call, int base_grade, bool evaluate, int* engine_call, char* text) {
  fake_note("check_user_bid %d %d %d", user_call, base_grade, evaluate ? 1 : 0);
  *engine_call = user_call;
  snprintf(text, 320, "call %d", user_call);
  return 2;
}

void find_card(int seat, int hint, int check_level) {
  fake_note("find_card %d %d %d", seat, hint, check_level);
  // A call with any other hint is journaled but plays no card, and so is hint 0 while no handler
  // is installed.
  if (hint == 0 && fake_choose_card) fake_choose_card(seat);
}

void prepare_card_play(int seat) { fake_note("prepare_card_play %d", seat); }
void update_play_knowledge(int seat) { fake_note("update_play_knowledge %d", seat); }

int check_user_card(int card, int* engine_card, char* comment) {
  fake_note("check_user_card %d", card);
  *engine_card = card;
  snprintf(comment, 320, "card %d", card);
  return 1;
}

// Unlike the card check it has no engine answer to fill in; the comment buffer must again hold 320
// characters.
int check_user_claim(int tricks, char* comment) {
  fake_note("check_user_claim %d", tricks);
  snprintf(comment, 320, "claim %d", tricks);
  return 1;
}
}  // namespace

// Sets only the four members for calls and leaves the card members alone, so it can be combined
// with use_fake_card_play in either order.
void use_fake_call_choice() {
  engine_calls& c = get_engine_calls();
  c.find_bid = find_bid;
  c.mini_exec_bid = mini_exec_bid;
  c.enter_know_record = enter_know_record;
  c.check_user_bid = check_user_bid;
}

void use_fake_card_play() {
  engine_calls& c = get_engine_calls();
  c.find_card = find_card;
  c.prepare_card_play = prepare_card_play;
  c.update_play_knowledge = update_play_knowledge;
  c.check_user_card = check_user_card;
  c.check_user_claim = check_user_claim;
}
