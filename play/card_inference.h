// Conclusions about the hidden hands from a played card or a completed
// trick: the outstanding cards of a suit as the viewer sees them, the card
// probability step, and the rules that read leads and signals.
#pragma once
#include <cstdint>
#include "core/tricks.h"

// Outstanding cards of one suit from the viewer's side; row 0 is the
// highest card still in a hand or in the current trick.
struct suit_row {
  uint16_t prob[4];  // per seat, percent
  uint16_t status;   // 'T' in the current trick, 'H' in a hand
  uint16_t rank;
};
struct suit_table {
  int32_t rows;
  suit_row row[13];
  int32_t row_of_rank[13];  // 12 for a rank not in the table
  int32_t exp_len[4];       // tenths
  int32_t short_ns, short_ew, long_ns, long_ew;
  int32_t long_ns_seat, long_ew_seat, short_ns_seat, short_ew_seat;
  int32_t ew_longer, ns_longer;
  int32_t first_row[4];  // first row the seat may hold, 15 none
  int32_t lohi;          // the row between high and low cards
};

// One card under evaluation.
struct card_eval_ctx {
  int32_t viewer, player, partner, dummy, position, strain, side, decl_side;
  int32_t suit, rank, trick;
  int32_t lead_card, winning_card;
  int32_t stop;
  int32_t signal;
  int32_t pref_high_suit, pref_low_suit, low_limit, high_limit;
  suit_table table;
};

void normalise_suit(int viewer, int suit, suit_table* table, const TrickRecord* trick);
void conclude_card_prob(int viewer, int player, int suit, int rank, int factor, const char* source);
int sequence_chance(const suit_table* table, int side, int row, int window, int* count, int* first, int* last);
void infer_lead_honour(card_eval_ctx* ctx);
void infer_low_lead(card_eval_ctx* ctx);
int infer_suit_preference(card_eval_ctx* ctx);
void infer_count_even(card_eval_ctx* ctx);
void infer_count_odd(card_eval_ctx* ctx);
void infer_encourage(card_eval_ctx* ctx);
void infer_discourage(card_eval_ctx* ctx);
// The card the player has just played to the current trick, and the
// completed trick, as the viewer reads them.
void eval_before_finess(int viewer, int player);
void eval_trick(int viewer);
