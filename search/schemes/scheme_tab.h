// The scheme tab: per trick of the deal, the card probabilities the declaring
// side may assume, the schemes found per view and suit, and stored decisions.
#pragma once
#include <cstdint>
#include "search/base/suit_state.h"
#include "search/schemes/schemes.h"

struct scheme_card_view {
  int16_t length;     // tenths of a card
  byte prob[13];      // by rank, two first
};
struct scheme_decision {
  int16_t from;       // trick from which it holds, 13 = none
  int16_t card;       // position to play
  int16_t next_card;  // position the seat must still hold, 15 = none
};
struct scheme_trick_record {
  scheme_card_view views[4][4][4];   // view seat, seat, suit
  int16_t scheme_live[4][4];
  int16_t scheme_found[4][4];
  int16_t no_entry[4];
  int16_t force_high_from[4];
  int16_t discards[4][4];
  scheme_decision decisions[4][4][4];   // seat, suit, place in the trick
  uint64_t stamp;                        // new with every change, see below
};

// Builds the record of the current trick for one deal; the four suit states
// by suit.
void comp_scheme(const search_deal* deal, int q_flag, const suit_state* const states[4],
                 int deal_index);
void select_scheme_tab();
void update_scheme_tab(int trick_no, const simtr* trick, int first_position);
int search_scheme_line(int* rotation, int view_seat, const suit_state* s, const simtr* trick);
int has_live_scheme(int view_seat, int suit);
void set_scheme_decision(int seat, int suit, int trick_no, int place, scheme_decision d);
void clear_scheme_decisions();
scheme_trick_record* get_scheme_record(int trick_no);   // current when trick_no < 0
scheme_trick_record* use_scheme_record(int trick_no);   // makes it current
// Whoever changes a record gives it a new stamp. A record is carried to the
// next trick by copying it; two records with one stamp hold the same, so the
// copy is skipped when the next trick's record still has its source's stamp.
void mark_scheme_record_changed(scheme_trick_record* r);
void reset_scheme_tab();
// The table of another session (as its deal 0 and the deals after it left
// it) into the bound one's.
class search_session;
void copy_scheme_tab_from(const search_session& from);
// Whether two sessions' tables start a later deal of a series at the trick
// alike: the trick's record (but for what that deal's set-up clears) and
// whether the views are filled.
bool same_scheme_tab(const search_session& a, const search_session& b, int trick);

struct scheme_tricks_request {
  const suit_state* suit;
  int32_t seat;
  int32_t trick_no;
  int32_t t_mode[4], p_mode[4], t_value[4], p_value[4];
};
// Trick estimates of the matching scheme (or of a stored lead decision);
// 1 when estimates were written.
int find_scheme_tricks(scheme_tricks_request* req);

struct scheme_request {
  const suit_state* suit;
  const suit_state* trump;    // none at notrump
  const simtr* trick;         // none when no card is in the trick
  byte scenario, scenario_leader;
  byte side_state[2];
  byte side_bits[2];
  byte seat_marks[4];
  int32_t trick_no;
  byte all;
  int32_t* cards;             // out
  int32_t* tags;              // out
  int32_t seat;
  int32_t leader;             // out, with no card in the trick
};
// Cards the seat should play in the suit: forced high, high for a ruff, the
// matching scheme's play line or a stored decision. Answers their number.
int find_scheme_choices(scheme_request* req);
const char* last_scheme_choice_reason();
