// The bidding knowledge handed to the play assumptions at the first card:
// the auction's picture of all four hands, and what the viewer knows of the
// two hands it cannot see.
#include <cstring>
#include <initializer_list>

#include "bidding/know_blocks.h"
#include "bidding/know_relations.h"
#include "bidding/know_texts.h"
#include "bidding/knowledge.h"
#include "bidding/know_updates.h"
#include "bidding/know_to_play.h"
#include "bidding/rule_files.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_tree.h"
#include "bidding/value_texts.h"
#include "core/auction.h"
#include "core/letters.h"
#include "core/log.h"
#include "play/bidding_knowledge.h"
#include "play/views.h"

namespace {

int grade(int certainty) { return get_certainty_grade(certainty); }

// The expected length handed over: pulled toward the cards left for the two
// hidden hands when the suit is open upwards, never below the minimum.
int handed_min_len(const suit_know& k, int unknown) {
  int E = k.exp_len, M = k.min_len, c = k.len_cert;
  int t = E >= 20 && E <= 39 ? 2 : c >= 120 ? 4 : c >= 80 ? 3 : 2;
  int w = unknown < 2 * E && E >= M + 15 ? (E + (E - unknown - 15) / t + 5) / 10 : 0;
  int low = (M + 1) / 10;
  if (w < low) w = low;
  if (w >= low + 2 && M >= 59) w = low + 1;
  return w;
}

// The longest suit (spades first, a later suit only when strictly longer)
// among those passing the test; 255 when none does.
template <class Test>
int longest_suit(const player_know* k, Test passes) {
  int best = 255, best_len = -1;
  for (int s = SPADES; s >= CLUBS; s--)
    if (passes(s) && k->suits[s].exp_len > best_len) {
      best = s;
      best_len = k->suits[s].exp_len;
    }
  return best;
}

int var(int id) { return get_var_value(make_var_ref(id, 0)); }
void set_var(int id, int value) { set_var_value(make_var_ref(id, 0), (int16_t)value); }

}  // namespace

void bind_suggestions(int b, int v) {
  const player_know* k = get_mirr_record(v, b);
  const player_know* pa = get_mirr_record(v, (b + 2) & 3);
  if (!k || !pa) return;
  log_message(LOG_BID_PROT, "_bind suggestions %c (%c):\n", seat_letter(b), seat_letter(v));
  log_player_know(LOG_BID_PROT, k);
  bool own = has_bid_before_partner(b) != 0;
  int first = own ? predef_ids.suggestion_1 : predef_ids.partner_suggestion_1;
  int second = own ? predef_ids.suggestion_2 : predef_ids.partner_suggestion_2;
  bool used[4] = {false, false, false, false};
  bool first_free = var(first) > 3 || var(first) < 0, second_free = var(second) > 3 || var(second) < 0;
  if (!first_free) used[var(first)] = true;
  if (!second_free) used[var(second)] = true;
  int a = longest_suit(k, [&](int s) { return k->suits[s].min_len >= 30 && k->suits[s].exp_len >= 40; });
  int f = 255, f_sum = -1;
  for (int s = SPADES; s >= CLUBS; s--) {
    int sum = k->suits[s].exp_len + pa->suits[s].exp_len;
    if (k->suits[s].min_len >= 30 && pa->suits[s].min_len >= 40 && sum > f_sum) {
      f = s;
      f_sum = sum;
    }
  }
  if (a != 255 && !used[a]) {
    if (first_free) {
      set_var(first, a);
      log_message(LOG_BID_PROT, "_ sugg-1 set to %s (l)\n", get_strain_text(a));
    } else if (second_free) {
      set_var(second, a);
      log_message(LOG_BID_PROT, "_ sugg-2 set to %s (l)\n", get_strain_text(a));
    }
    used[a] = true;
    if (!first_free) second_free = false;
    first_free = false;
  }
  int trump = var(predef_ids.trump_suit);
  bool trump_free = trump > 3 || trump < 0;
  if (f != 255 && f_sum > 74 && (trump_free || (trump <= DIAMONDS && f >= HEARTS))) {
    set_var(predef_ids.trump_suit, f);
    if (zustand* agreed = find_zust(predef_ids.trump_agreed)) set_zust_value(agreed, 1);
    log_message(LOG_BID_PROT, "_ trump set to %s\n", get_strain_text(f));
  }
  int second_long = longest_suit(k, [&](int s) { return s != a && k->suits[s].min_len > 29 && k->suits[s].exp_len > 39; });
  if (second_long != 255 && !used[second_long]) {
    if (first_free) {
      set_var(first, second_long);
      log_message(LOG_BID_PROT, "_ sugg-1 set to %s (s)\n", get_strain_text(second_long));
    } else if (second_free) {
      set_var(second, second_long);
      log_message(LOG_BID_PROT, "_ sugg-2 set to %s (s)\n", get_strain_text(second_long));
    }
  }
}

void fill_bidding_shown(int v) {
  pb_shown* shown = get_active_shown();
  if (!shown || !know_blocks_allocated()) return;
  for (int seat = 0; seat < 4; seat++) {
    const player_know* k = get_mirr_record(v, seat);
    if (!k) continue;
    pb_player& p = shown->summary[seat];
    p.hcp_min = k->min_points;
    p.hcp_max = k->max_points;
    p.hcp_exp = k->points;
    p.cert_hcp_exp = (uint8_t)grade(k->points_cert);
    for (int s = 0; s < 4; s++) {
      const suit_know& sk = k->suits[s];
      pb_suit& ps = shown->suit[seat][s];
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

// The play keeps the opening and overcall record as its plain words.
static_assert(sizeof(open_ovc_info) == OPEN_OVC_VALUES * sizeof(int16_t), "the play's copy has the record's layout");
void reset_open_ovc_info(int16_t* record) { reset_open_ovc_info(reinterpret_cast<open_ovc_info*>(record)); }
void log_open_ovc_info(int channel, const int16_t* record) {
  log_open_ovc_info(channel, reinterpret_cast<const open_ovc_info*>(record));
}

void adv_fill_base(int v) {
  if (!know_blocks_allocated()) return;
  log_message(LOG_DEBUG, "--> adv_fill_base\n");
  int dummy = get_dummy();
  const player_know* own = get_best_know(v, v);
  const player_know* dum = dummy != 255 ? get_best_know(v, dummy) : nullptr;
  int unknown[4];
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
    int chosen = 255, narrow = 255, chosen_len = -1, narrow_width = 200;
    for (int s = SPADES; s >= CLUBS; s--) {
      const suit_know& sk = k->suits[s];
      int c = sk.len_cert;
      if (sk.min_len > 0 || c >= 80) set_pb_min_len(seat, s, handed_min_len(sk, unknown[s]));
      set_pb_exp_len(seat, s, sk.exp_len, grade(c), "bid-know");
      if (c >= 80 || sk.max_len < unknown[s]) set_pb_max_len(seat, s, sk.max_len > 121 ? 13 : (sk.max_len + 8) / 10);
      set_pb_exp_hcp(seat, s, sk.suit_points, grade(sk.points_cert));
      if (sk.stopper) set_pb_shown_stopper(seat, s, sk.stopper);
      if (sk.controls_cert >= 80) set_pb_controls(seat, s, sk.controls, grade(sk.controls_cert));
      if (sk.honour_cert >= 80) set_pb_honours(seat, s, sk.honour, sk.honour_min, sk.honour_max, grade(sk.honour_cert));
      bool trump_only = seat == declarer && trump <= SPADES;
      if (c >= 80 && (!trump_only || s == trump) && sk.exp_len > chosen_len) {
        chosen = s;
        chosen_len = sk.exp_len;
      }
      if ((sk.range_min >= 30 || sk.range_max <= 200) && sk.range_max - sk.range_min < narrow_width) {
        narrow = s;
        narrow_width = sk.range_max - sk.range_min;
      }
    }
    int suit = chosen != 255 ? chosen : narrow;
    if (suit != 255) {
      const suit_know& sk = k->suits[suit];
      set_pb_tp_range(seat, suit, sk.range_min, sk.range_max, sk.strictness, sk.partner_range[0], sk.partner_range[1]);
    }
    if (k->min_ctrls) set_pb_min_ctrls(seat, k->min_ctrls);
    if (k->penalty_suit != 255 && k->scene) set_pb_penalty(seat, k->penalty_suit, get_penalty_scene_number(k->scene));
  }
  trans_bid_know_finish();
  log_message(LOG_DEBUG, "<-- adv_fill_base\n");
}
