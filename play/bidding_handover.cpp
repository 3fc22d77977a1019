// The bidding knowledge handed to the play assumptions at the first card:
// the auction's picture of all four hands, and what the viewer knows of the
// two hands it cannot see.
#include "play/bidding_handover.h"

#include <cstring>
#include <initializer_list>

#include "bidding/know_blocks.h"
#include "bidding/know_handover.h"
#include "bidding/know_relations.h"
#include "bidding/know_texts.h"
#include "bidding/value_texts.h"
#include "core/auction.h"
#include "core/log.h"
#include "play/views.h"

namespace {

// Raw certainties are compared with 80 and 120 in this file; only the grade goes into the views.
int grade(int certainty) { return get_certainty_grade(certainty); }

// The expected length handed over: pulled toward the cards left for the two
// hidden hands when the suit is open upwards, never below the minimum.
int handed_min_len(const suit_know& k, int unknown) {
  // E, M and unknown are in tenths of a card.
  int E = k.exp_len, M = k.min_len, c = k.len_cert;
  int t = E >= 20 && E <= 39 ? 2 : c >= 120 ? 4 : c >= 80 ? 3 : 2;
  // E drops by the other hidden hand's share plus 1.5 cards, divided by t, so a higher t keeps the
  // result nearer E. With E 50, M 30, unknown 80 and c 90, t is 3: 50 - 15 + 5 gives 4 cards,
  // against a shown minimum of 3.
  int w = unknown < 2 * E && E >= M + 15 ? (E + (E - unknown - 15) / t + 5) / 10 : 0;
  int low = (M + 1) / 10;
  if (w < low) w = low;
  // From a shown minimum of about six cards, the pull may add one card at most: M 60 and w 8 give
  // 7.
  if (w >= low + 2 && M >= 59) w = low + 1;
  return w;
}

}  // namespace

// Fields are written straight into the record for all four seats, with no certainty threshold;
// doubtful values go in too, marked by their grade.
void fill_bidding_shown(int v) {
  pb_shown* shown = get_active_shown();
  if (!shown || !know_blocks_allocated()) return;
  for (int seat = 0; seat < 4; seat++) {
    const player_know* k = get_mirr_record(v, seat);
    // A seat without a record keeps what the summary held before.
    if (!k) continue;
    pb_player& p = shown->summary[seat];
    p.hcp_min = k->min_points;
    p.hcp_max = k->max_points;
    p.hcp_exp = k->points;
    p.cert_hcp_exp = (uint8_t)grade(k->points_cert);
    for (int s = 0; s < 4; s++) {
      const suit_know& sk = k->suits[s];
      pb_suit& ps = shown->suit[seat][s];
      // Tenths become whole cards with a small tolerance: a minimum of 28 gives 3 but 27 gives 2,
      // a maximum of 42 gives 5 but 41 gives 4.
      ps.min_len = (int16_t)((sk.min_len + 2) / 10);
      ps.max_len = (int16_t)((sk.max_len + 8) / 10);
      ps.exp_len = sk.exp_len;
      ps.exp_len_fine = (int16_t)(10 * sk.exp_len);
      ps.cert_len = (uint8_t)grade(sk.len_cert);
      ps.exp_hcp = sk.suit_points;
      ps.cert_hcp = (uint8_t)grade(sk.points_cert);
      memcpy(ps.prob, sk.card_prob, sizeof ps.prob);
    }
  }
  log_bidding_shown(LOG_PLAY_KNOW);
}

void adv_fill_base(int v) {
  // On this exit trans_bid_know_finish is not called either.
  if (!know_blocks_allocated()) return;
  log_message(LOG_DEBUG, "--> adv_fill_base\n");
  int dummy = get_dummy();
  const player_know* own = get_best_know(v, v);
  const player_know* dum = dummy != 255 ? get_best_know(v, dummy) : nullptr;
  int unknown[4];
  // Tenths of cards left for the other hands: own 30 and dummy 40 leave 60. Without a dummy (255)
  // only the own suit is subtracted.
  for (int s = 0; s < 4; s++) unknown[s] = 130 - own->suits[s].exp_len - (dum ? dum->suits[s].exp_len : 0);
  int declarer = get_declarer(), trump = get_contract_strain();
  for (int seat : {(v + 2) & 3, (v + 3) & 3, (v + 1) & 3}) {
    if (seat == dummy) continue;
    const player_know* k = get_best_know(v, seat);
    set_pb_hcp(seat, k->min_points, k->points, grade(k->points_cert), k->max_points);
    set_pb_tp_range(seat, NOTRUMP, k->total_min, k->total_max, k->strictness, 0, 0);
    set_pb_bid_info(seat, (const int16_t*)&k->ovc);
    if (k->ace_response_cert >= 80) {
      ace_statement aces{(int16_t)k->ace_response.count, (int16_t)k->ace_response.alt_count,
                         k->ace_response.plus_suit[0], k->ace_response.plus_suit[1], k->ace_response.minus_suit, 0};
      set_pb_sum_aces(seat, &aces, grade(k->ace_response_cert));
    }
    set_pb_suit_relations(seat, k->relations);
    // 255 means no suit yet; starting at -1 lets even an expected length of 0 be chosen.
    int chosen = 255, narrow = 255, chosen_len = -1, narrow_width = 200;
    for (int s = SPADES; s >= CLUBS; s--) {
      const suit_know& sk = k->suits[s];
      int c = sk.len_cert;
      if (sk.min_len > 0 || c >= 80) set_pb_min_len(seat, s, handed_min_len(sk, unknown[s]));
      set_pb_exp_len(seat, s, sk.exp_len, grade(c), "bid-know");
      // The cap at 13 matters from 132 up, where the rounding would give 14.
      if (c >= 80 || sk.max_len < unknown[s]) set_pb_max_len(seat, s, sk.max_len > 121 ? 13 : (sk.max_len + 8) / 10);
      set_pb_exp_hcp(seat, s, sk.suit_points, grade(sk.points_cert));
      if (sk.stopper) set_pb_shown_stopper(seat, s, sk.stopper);
      if (sk.controls_cert >= 80) set_pb_controls(seat, s, sk.controls, grade(sk.controls_cert));
      if (sk.honour_cert >= 80) set_pb_honours(seat, s, sk.honour, sk.honour_min, sk.honour_max, grade(sk.honour_cert));
      // In a suit contract, declarer's longest-suit choice is confined to trumps; the narrow-range
      // fallback below is not.
      bool trump_only = seat == declarer && trump <= SPADES;
      // The strict comparison leaves a tie with the higher suit, since the loop runs down from
      // spades.
      if (c >= 80 && (!trump_only || s == trump) && sk.exp_len > chosen_len) {
        chosen = s;
        chosen_len = sk.exp_len;
      }
      // A range open at both ends, below 30 and above 200, says too little to compete.
      if ((sk.range_min >= 30 || sk.range_max <= 200) && sk.range_max - sk.range_min < narrow_width) {
        narrow = s;
        narrow_width = sk.range_max - sk.range_min;
      }
    }
    // Only one suit per seat gets a range: the longest well-known one, else the one with the
    // narrowest range.
    int suit = chosen != 255 ? chosen : narrow;
    if (suit != 255) {
      const suit_know& sk = k->suits[suit];
      set_pb_tp_range(seat, suit, sk.range_min, sk.range_max, sk.strictness, sk.partner_range[0], sk.partner_range[1]);
    }
    if (k->min_ctrls) set_pb_min_ctrls(seat, k->min_ctrls);
    if (k->penalty_suit != 255 && k->scene) set_pb_penalty(seat, k->penalty_suit, get_penalty_scene_number(k->scene));
  }
  // Must stay after the loop, when the setters have run for each hidden seat.
  trans_bid_know_finish();
  log_message(LOG_DEBUG, "<-- adv_fill_base\n");
}
