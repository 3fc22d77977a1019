// The auction of the current deal: the call list with the contract before
// each call, the contract in force, the seat to call next, legality of calls
// and the queries the engines and windows read the auction through.
#pragma once
#include <cstdint>
#include "core/types.h"

const int MAX_CALLS = 60;
const int EXPLANATION_WORDS = 8;

const int EXPLANATION_TEXT_SIZE = 1024;  // a longer text is cut

// The explanation part of a call entry. Each call keeps its own text, held in
// the deal's text store (get_call_explanation): copies of the record copy no
// text.
struct CallEntryInfo {
  uint32_t text_at;                  // place in the text store + 1, 0 = none
  uint16_t mark;
  int16_t words[EXPLANATION_WORDS];  // 255 = none
};

// A finished or assumed contract with the tricks of the declarer's side.
struct ContractResult {
  int declarer;
  int strain;
  int level;
  int double_state;  // 1, 2 or 4
  int tricks;
};

// --- changing operations ---
int reset_auction();  // answers the dealer
int add_call(int level, int strain, int alert);
int add_call_quiet(int level, int strain);
int undo_last_call();  // answers the new bidder
void set_call_alert(int count_it, int alert, int check);
// Stores the explanation text and meaning words of the last call; answers 0
// when ignored (saved auction, empty text, already explained, no call).
int set_call_explanation(const char* text, const int16_t words[EXPLANATION_WORDS], int count_it);
void set_last_call_mark(int value);
void set_bidder(int seat);
void set_contract_strain(int strain);
void set_contract_level(int level);
void set_double_state(int state);
void set_declarer(int seat);
void save_auction();
void restore_auction();
void restore_auction_keep_saved();
bool is_auction_saved();

// --- queries ---
int check_call(int seat, int level, int strain, bool report);
int get_bidder();
int get_last_bidder();
int get_last_call_index();
int get_call(int i);
int get_call_seat(int i);
const CallEntryInfo* get_call_entry(int i);
// The explanation text of call i, "" when none; valid until the next text is
// stored.
const char* get_call_explanation(int i);
int get_call_mark(int i);
int get_call_alert(int i);
int get_call_prev_level(int i);
bool is_call_alerted(int i);
bool is_call_alert_bit3(int i);
int is_bidding_complete();
int get_contract_strain();
int get_contract_level();
int get_double_state();
int get_declarer();
int get_tricks_needed();
int get_dummy();
int get_declarer_side();
int get_defender_side();
int is_jump_bid(int i);
int get_round_call(int seat, int pos);
int get_round_call_alert(int seat, int pos);
int get_partner_call_steps(int seat, int steps);
int get_level_at_turn(int seat);
int get_strain_at_turn(int seat);
int get_declarer_at_turn(int seat);
int get_bid_round(int seat);
int get_bid_round_after_passes(int seat);
int has_bid_before_partner(int seat);
int is_opener(int seat, int pos);
int has_seat_bid_since(int seat, int pos, int from_index, bool skip_doubles);
int is_first_to_name_strain(int seat, int pos, int call);
int has_side_only_passed(int seat);
int match_call_sequence(int seat, int count, const int* codes, bool all_seats, bool opponents,
                        bool to_last);
// The seat's jump bid in the strain: the cheapest legal level plus jump
// (at most 7); pass when nothing is legal at level 7. rule_pos names the rule
// that asks (the rule language's format_rule_pos) in the log line of a bad
// strain.
int bid_jump(int seat, int jump, int strain, const char* rule_pos);
// Styles 1..6; result none: the current contract and the declarer's tricks.
const char* format_contract_text(int style, const ContractResult* result);

// Global count of engine work units.
void count_engine_step();
long get_engine_step_count();

// Back to the start state: no calls, nothing saved (tests).
void reset_auction_state();
