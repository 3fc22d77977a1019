// Per-trick analysis of one deal: a result per candidate card of the player on turn.
#pragma once
#include "search/base/search_types.h"
#include "search/base/suit_state.h"
#include "search/search.h"

void calc_local_tricks(int player, int card, int winner, search_result* r);
// Log heading of an analysis: the trick so far, the contract, the open
// tricks and the declaring side's tricks, then the four hands.
void log_analysis_heading(const trick_view* tv, const search_deal* deal, int open, int dcl);
// The tricks each side takes locally in one suit, seen from the side with the
// longer holding (the player's side on equal lengths).
void local_tricks_of_suit(const suit_state* s, const lohi_block* l, int player, search_result* r);

// What the analyses of both engines share. The start: the fault flag and the
// work counts cleared, the contract set for the suit changes, a yield when
// asked (yield: the analysis is a long one) and the heading traced, with the
// candidate cards from trace level cards_level on.
void open_trick_analysis(const search_deal* deal, bool yield, int open, int cards_level);
// The candidate cards as one trace line; with rows_of, each card's suit and
// position in play instead of the card.
void log_candidate_cards(const possible_cards* pc, const int* rows_of);
// Candidate i takes the result of the one before it: the same suit, the next
// lower card in play (the first deal sets the equal mark, and keeps a card
// under an opponent's top that the partner can ruff to itself), no ruff to
// overruff. state_at gives a suit's state at a position of the trick.
bool copies_previous_card(int i, int suit, int row, int prev_suit, int prev_row, possible_card_entry& e,
                          const suit_state* (*state_at)(int suit, int position));
void copy_previous_slot(deal_result_row* row, possible_card_entry& e, int i);
// The candidate's result into its slot, its winner counted (traced at level 4).
void store_candidate_result(deal_result_row* row, possible_card_entry& e, int i, const search_result& res);
// The candidate's completed trick: a local trick for the winner's side when
// the winning card is of the candidate's suit and that suit was led or is
// trumps.
void add_local_trick(search_result* r, int suit, int led_suit, int trump, int winner, int winning_card);
// The set-up of the deal's analysis without its search: the scheme table of
// the trick and the candidates' equal marks as the analysis leaves them.
void prepare_trick_p_q(const search_deal* deal);
