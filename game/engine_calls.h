// What the game's player messages and replay ask of the engines: a seat's
// call and card, the mini-bridge call, the entry of a human's explanation,
// the card play's preparation and update, and the grading of the user's
// calls, cards and claims. One record, filled with the real engines; tests
// put journaling stand-ins in it and reset_engine_calls() takes them out.
#pragma once

struct player_know;

struct engine_calls {
  // The call choice (modes of find_bid) and the mini-bridge call choice.
  int (*find_bid)(int bidder, int viewpoint, int mode, int given_call);
  int (*mini_exec_bid)(int bidder, int viewpoint, int mode, int given_call);
  void (*enter_know_record)(int bidder, const player_know* record);
  // The card play (hint and check levels of find_card).
  void (*find_card)(int seat, int hint, int check_level);
  void (*prepare_card_play)(int seat);
  void (*update_play_knowledge)(int seat);
  // The grading of the user's call, card and claim.
  int (*check_user_bid)(int user_call, int base_grade, bool evaluate, int* engine_call, char* text);
  int (*check_user_card)(int card, int* engine_card, char* comment);
  int (*check_user_claim)(int tricks, char* comment);
};

engine_calls& get_engine_calls();
// Puts the real engines back.
void reset_engine_calls();
