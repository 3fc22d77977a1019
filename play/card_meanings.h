// What playing each card of a holding would mean under the side's lead and
// signal conventions, and which signal a card actually played gave.
#pragma once
#include <cstdint>
#include "bidding/know_types.h"
#include "core/tricks.h"

// Preferences: 90 the conventions' card, 45 the second choice, 1..9 how
// well the card gives its signal, -1 advised against, -5 a small card the
// later-lead rules advise against.
const int PREF_MAIN = 90, PREF_SECOND = 45;

struct signal_targets {
  int32_t high_suit, mid_suit, low_suit;  // 255 none
  int32_t low_max, high_min;              // ranks
};

// One player's view of one suit at a trick and position of the play.
struct conv_snapshot {
  int32_t player, declarer, suit, strain, level, trick, position;
  TrickRecord current;
  int32_t led_by[4];               // earlier tricks this seat led the suit
  int32_t suit_led;                // earlier tricks the suit was led
  int32_t followed[4];             // cards of the suit played when it was led
  int32_t discarded[4];            // cards of the suit played to other suits
  uint8_t played[13];              // card of the suit closed in an earlier trick
  int32_t tricks_led[4];           // per seat
  int32_t suit_tricks[4];          // per suit
  int32_t led_card, winning_card;  // 255 none
  signal_targets targets;
  uint8_t equal[13];  // the held card equals the next higher held card
  int32_t highest, lowest;  // held ranks, 15 none
};

// What a card may carry as a signal.
struct signal_kind {
  int32_t led_by;  // 1 partner, 2 the declaring side
  int32_t kind;    // 1 attitude, 2 count, 3 suit preference
  int32_t flag;    // 'Y' / 'N' of the convention
  int32_t method;  // ma or mc value
};

void mark_suit_conv(int player, int suit, int trick, int position, const hand_suit* holding, int16_t meaning[13],
                    int16_t preference[13], signal_targets* targets);
int eval_suit_conv(int viewer, int player, int trick, int position, int card, signal_targets* targets);
void build_conv_snapshot(conv_snapshot* snap, int player, int suit, int trick, int position,
                         const hand_suit* holding);
bool select_signal_kind(const conv_snapshot* snap, int player, int card, signal_kind* out);
int nth_highest_card(const hand_suit* holding, int n);
const char* format_signal_targets(const signal_targets* targets);
