// Candidate cards of a player in a simulated trick: following suit, ruffing
// or discarding, each with a named reason in the trace.
#pragma once
#include "search/base/search_types.h"

// The suit being played and what the generators read of the search line.
struct scen_context {
  int suit;            // the scenario (trick) suit
  int trump;           // 4 = none
  int kind;            // 5 = first trick of the analysis
  byte transfer[2];    // per side: 2 = the side must keep the lead
  byte no_entry[4];    // per seat
  byte prefer_win[2];  // per side: 2 North/East, 4 South/West
  int lead_side;       // the side on lead
  int request_seat;    // the seat on lead of the scenario request
  int lead_seat;       // out: the seat that leads
};
scen_context& scen_state();

// A scheme request in the scenario's suit state s (trick: the cards so far,
// none for a lead) from the scenario context; the caller names the seat.
struct scheme_request;
struct simtr;
struct suit_state;
void fill_scen_scheme_request(scheme_request* req, const suit_state* s, const simtr* trick, int32_t* cards,
                              int32_t* tags);

int find_follow_choices(int seat, byte* cards, byte* tags);
int find_other_choices(int seat, byte* cards, byte* tags);
// The cards of the player next in a scenario trick in scen_state().suit: the
// follows, or when void the ruff or discard choices; where no ruff is found
// outside the first trick the cheapest discard stands in. Answers their number.
int find_trick_choices(int seat, byte* cards, byte* tags);
// Leads of the side on lead (arrays of 13): one card, or the schemes' choices;
// answers their number.
int find_lead_choices(byte* cards, byte* tags);
int find_one_lead(byte* card, byte* tag, int seat);
const char* last_lead_reason();
// True when the row was changed to the card that passes the lead to the partner.
struct search_trick;
int check_for_lead(int seat, int* row, const search_trick* trick);
// Discard (or ruff) choices of a player void in the led suit in the
// simulation, cheapest first, at most limit.
int find_best_discard(int seat, int limit, byte* cards, int* values);

// 1 when the player ruffs; card, tag and value describe the ruff.
int find_ruff_choice(int seat, int no_other_cards, int flag, byte* card, byte* tag, int* value);
// Ruffs of the seat in a side suit that count as extra trump tricks (those
// made in the side's shorter trump hand), at most limit; traced when asked.
int get_ruff_as_trump(int seat, int suit, int ruffs, int limit, int trace);
// The reason of the last choice (tests and traces).
const char* last_choice_reason();
const char* last_choice_extra();
