// Numbered player messages (20..49) and their two handlers: the computer
// handler calls the engines; the human/extern handler lets the engine follow
// the game from that seat and keeps the explanation record of a human's call.
// Answers: 'Y' done, 'N' refused (a call or card given as text that cannot be
// made), ' ' ignored (an Extern seat in tournament mode).
#pragma once
#include "bidding/rule_services.h"

enum PlayerMessage {
  MSG_NEW_DEAL = 20, MSG_CHOOSE_CALL = 21, MSG_EVALUATE_CALL = 22, MSG_INTERPRET_CALL = 23,
  MSG_OTHER_CALL = 24, MSG_OWN_CALL = 25, MSG_CALL_TEXT = 26, MSG_PLAY_SETUP = 30,
  MSG_LEAD_MADE = 40, MSG_CHOOSE_CARD = 41, MSG_PROPOSE_CARD = 42, MSG_CARD_PLAYED = 43,
  MSG_CARD_TEXT = 44, MSG_TAKE_BACK = 49
};

char adv_player_msg(int seat, int message, const char* text);
char ext_player_msg(int seat, int message, const char* text);

// Explanation request for the bidder's last call.
char ext_know(int bidder, int viewer, bool ask, bool need);
// Enters the explanation into the bidder's knowledge; 0 without a record.
int apply_user_explanation(int bidder, int viewpoint);
ExtKnowHeader* get_ext_know_header();
player_know* get_ext_know();
bool has_ext_know();
void free_ext_know();

// Frees the record and clears the header (tests).
void reset_player_messages_state();
