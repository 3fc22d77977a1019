// The bid context, the opening and overcall tests and the conventions file,
// as the knowledge and the engine start use them.
#pragma once
#include <cstdint>

#include "bidding/know_types.h"

struct hand_eval;

// Which of the conventions that change openings and overcalls a pair plays
// (flags 1 = on) and its styles (5 normal, 3 strict, 7 loose or light).
struct bid_context {
  byte classic, roman, five_aces, rkcb_0314, rkcb_1403, majors;
  byte multi_2D, multi_2D_weak_only, weak_2D, weak_2MA, q_for_5;
  byte nt3_gambling, nt3_minor_preempt, mi4_sa_texas, ma4_6_cards;
  int16_t style, style_3mi, preempt, preempt_pos3, overcall;
};

// Fills the bid context of both pairs from the convention registry (once per
// deal).
void fill_bid_context();
void log_bid_context(const char* pair_name, const bid_context* context);
// The record of a pair (0 N/S, 1 E/W); tests set it directly.
bid_context* get_bid_context(int pair);
void reset_bid_context();

// 100 when the hand may open with the call at the position (1..4), else 0.
// hand: the seat's four suits, eval its evaluation.
int is_opn(int call, int position, int seat, int pe, const hand_suit* hand, const hand_eval* eval);
// 100 when the hand may make the overcall of the record, else 0; with the
// test flag 0 the answer is 100 at once.
int is_ovc(int test, const ovc_entry* record, int seat, int pe, const hand_suit* hand, const hand_eval* eval);
// Writes the lengths and top-card probabilities of a knowledge record over a
// hand evaluation (what the auction showed bounds what the cards say).
void copy_know_to_eval(const player_know* record, hand_eval* eval);
// The engine-wide evaluation of a player's known cards: the cards the record
// C holds for certain form the hand, the lengths and top cards of the record S
// are written over its evaluation.
void evaluate_known_cards(const player_know* cards, const player_know* lengths);
const hand_suit* get_known_hand();
const hand_eval* get_known_hand_eval();
// Whether the player (as the active viewpoint knows him: best and mirror
// records) would open with the call at the position, or overcall with it
// over the right-hand opponent's and the left-hand opponent's calls.
bool check_know_open(int player, int call, int position);
bool check_know_overcall(int player, int call, int rho_call, int lho_call, int position);
// The defensive value of a suit of the tested hand (tenths of a trick).
int suit_defence_value(int suit, int index);
// The displayed name of a convention text for the seat's pair (Blackwood
// variants), with suit marks turned into suit escapes.
char* format_convention_name(char* out, int size, const char* text, int seat, int strain);

// Reads the conventions file of the rule folder and declares the convention
// tree: the number of root conventions, -1 (logged) when the file is missing
// or broken.
int end_conv();
