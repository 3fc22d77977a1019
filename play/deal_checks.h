// Weighing of generated deals (over the suit relations the bidding engine
// evaluates on a concrete hand): the table of constraint items that counts
// and switches off the individual checks, the deal check against the auction and the play
// plausibility of the cards played so far.
#pragma once
#include <cstdint>
#include "bidding/hand_eval.h"
#include "bidding/know_types.h"
#include "bidding/relation_eval.h"

struct TrickRecord;

// --- constraint items ---
const int CONSTRAINT_ITEMS = 513;
struct constraint_item {
  uint16_t deactivated;
  uint16_t failures;
};
const int HCP_ITEM = 1;  // 25 * slot + 1 .. 12: the auction checks in order
const int SUIT_ITEM = 51;  // + 24 * slot + 6 * suit + kind
const int RELATION_ITEM = 113;  // + 200 * slot + relation
bool is_item_active(int item);
void count_item_failure(int item);
void deactivate_item(int item);
constraint_item* get_item_table();
int get_suit_play_item(int slot, int suit);
int get_trick_play_item(int slot, int trick);
int get_top_win_item(int trick);
// Switches off the checks that reject too many deals during generation.
void check_impossible(int have, int now, int want, int max);
// Clears the items and the generator's statistics.
void reset_deal_checks();
// 100 when every seat holds as many cards as the next one (the cards of the
// current trick counted back), else 0.
int check_equal_card_counts(const hand_set* deal, const TrickRecord* trick);

// --- trace text of one deal's checks (bounded; longer text is cut) ---
struct deal_trace {
  char* text;
  int used, size;
};
void trace_append(deal_trace* trace, const char* format, ...) __attribute__((format(printf, 2, 3)));

// --- the deal check against the auction ---
// Weight 0..100 of a generated deal for the viewer. no_checks: 50 after the
// card count; may_deactivate: a hard check impossible from the start switches
// its item off instead of rejecting. text: receives the trace (null while
// the generation trace is off) and suppresses the final log.
int PHE(const hand_set* remaining, const hand_set* full, int viewer, bool no_checks, bool may_deactivate,
        const char** text);

// --- play plausibility of the cards played so far ---
const int PLAUSI_REASON_SIZE = 96;
int check_lead_plausibility(const hand_suit* hand, int viewer, int leader, int card, char* reason);
// lesser_lead (may be null) receives the factor by which a first lead of a
// suit the lead comparison rates below another lowers the weight, 100 where
// it does not; where it is given, the weight answered leaves that factor out.
int check_play_plausibility(const hand_set* full, int viewer, deal_trace* trace, int* lesser_lead = nullptr);
// The lowest weight a generated deal is analysed with; the lead comparison
// alone never takes a deal below it.
const int LOWEST_ANALYSED_WEIGHT = 25;
