/*
 * Answers questions about a player's length, strength and value in a strain by choosing a
 * knowledge record and reading it, without changing it. Views select the record as in
 * get_view_record; some queries switch to the mirror at view 1 when its value is sure. The gap
 * functions subtract what the calls show from the best knowledge. Strain values of the viewpoint's
 * own hand also depend on the auction level, while suit_losers works purely on the two suit
 * records passed in.
 */
#include "bidding/know_queries.h"

#include <cstdlib>

#include "bidding/know_blocks.h"
#include "core/auction.h"

namespace {

inline int imax(int a, int b) { return a > b ? a : b; }
inline int imin(int a, int b) { return a < b ? a : b; }

const player_know* record(int player, int view) { return get_view_record(player, view); }
const player_know* best(int player) { return get_view_record(player, 0); }
const player_know* mirr(int player) { return get_view_record(player, 2); }

// View 1 reads the mirror record of another player when that value is sure there.
const player_know* sure_or(int player, int view, bool mirror_sure) {
  if (view == 1 && mirror_sure) return mirr(player);
  return record(player, view);
}

// One opponent needs four cards, and either one needs five or both together seven: 40 and 30
// qualify, 40 and 20 do not.
bool opponents_hold(int g, int h) { return (g >= 40 || h >= 40) && (g >= 50 || h >= 50 || g + h >= 70); }

int stated_or(const player_know* r, int strain, int otherwise) {
  return (r->total_set && r->total_strain == strain) ? r->total_points : otherwise;
}

}  // namespace

// Length limits come straight from the view's record, without the switch to a sure mirror that
// know_exp_len makes.
int know_min_len(int player, int suit, int view) {
  return suit < 0 || suit > 3 ? 0 : record(player, view)->suits[suit].min_len;
}

int know_max_len(int player, int suit, int view) {
  return suit < 0 || suit > 3 ? 0 : record(player, view)->suits[suit].max_len;
}

int know_exp_len(int player, int suit, int view) {
  if (suit < 0 || suit > 3) return 0;
  return sure_or(player, view, mirr(player)->suits[suit].len_cert >= CERT_SURE)->suits[suit].exp_len;
}

// Positive when the hand is longer than its calls show: 50 against 40 gives 10.
int know_exp_len_gap(int player, int suit) {
  return suit < 0 || suit > 3 ? 0 : best(player)->suits[suit].exp_len - mirr(player)->suits[suit].exp_len;
}

int know_min_points(int player, int view) { return record(player, view)->min_points; }
int know_max_points(int player, int view) { return record(player, view)->max_points; }

int know_dyn_points(int player, int view, int* flag) {
  const player_know* r = sure_or(player, view, mirr(player)->dyn_cert >= CERT_SURE);
  if (flag) *flag = r->dyn_flag;
  return r->dyn_points;
}

int know_dyn_points_gap(int player) { return best(player)->dyn_points - mirr(player)->dyn_points; }

int know_suit_points(int player, int suit, int view) {
  if (suit < 0 || suit > 3) return 0;
  const player_know* m = mirr(player);
  return sure_or(player, view, m->dyn_cert >= CERT_SURE || m->suits[suit].dyn_cert >= CERT_SURE)
      ->suits[suit]
      .suit_dyn_points;
}

int know_suit_points_gap(int player, int suit) {
  if (suit < 0 || suit > 3) return 0;
  return best(player)->suits[suit].suit_dyn_points - mirr(player)->suits[suit].suit_dyn_points;
}

int know_suit_strength(int player, int suit) {
  if (suit < 0 || suit > 3) return 0;
  const suit_know& s = best(player)->suits[suit];
  auto held = [&](int rank) { return s.card_prob[rank] >= 90; };
  int E = s.exp_len, g = 0;
  // Honours in sequence gain and gaps cost, for exactly four cards or at least five; lengths
  // between get no correction. Five cards or more holding ranks 12 down to 7 give -10 - 2 + 7 + 12
  // + 7 + 3 = 17.
  if (E == 40 || E >= 50) {
    bool four = E == 40;
    if (held(12)) g = -10;
    if (held(11)) g += (held(10) ? 2 : 0) - 4;
    if (held(10)) g += 7 - (held(9) ? 0 : 5);
    if (held(9)) g += (four ? 11 : 12) - (held(8) ? 0 : 5);
    if (held(8)) g += (four ? 6 : 7) - (held(7) ? 0 : 2);
    if (held(7)) g += four ? 2 : 3;
  }
  return s.suit_dyn_points + g;
}

int suit_card_values(int player, int suit, bool high) {
  if (suit < 0 || suit > 3) return 0;
  const suit_know& s = best(player)->suits[suit];
  int sum = 0;
  if (high) {
    for (int rank = 6; rank <= 12; rank++)
      if (s.card_prob[rank] > 50) sum += rank;
  } else {
    // Low cards count their face value, as rank 0 is the two: the two and the five give 7.
    for (int rank = 0; rank <= 5; rank++)
      if (s.card_prob[rank] > 50) sum += rank + 2;
  }
  return sum;
}

int know_strain_points(int player, int strain, int view, int* flag) {
  player &= 3;
  if (strain >= 5) return know_dyn_points(player, view, flag);
  // A negative strain means no trumps here, while know_strain_points_gap treats it as general
  // strength.
  if (strain < 0) strain = 4;
  const player_know* r = record(player, view);
  if (view == 1) {
    const player_know* m = mirr(player);
    if (m->total_strain == strain && m->total_cert >= CERT_SURE) r = m;
  }
  if (r->total_strain == strain && r->total_cert >= CERT_KNOWN) {
    if (flag) *flag = r->total_flag;
    return r->total_points;
  }
  if (flag) *flag = 0;
  if (view == 0 && player == get_know_viewpoint()) return own_strain_points(strain);
  if (strain == 4) return view == 2 ? imax(r->nt_sum, r->dyn_points) : r->nt_sum;
  const suit_know& s = r->suits[strain];
  if (view != 2) return s.total_points;
  const suit_know& ps = mirr(partner_of(player))->suits[strain];
  // The stored total assumed c cards with partner. If his shown length d differs by more than 1,
  // the value is rebuilt: d = 50, c = 30 and a total of 120 give 140, unless g is higher.
  int d = imax(ps.min_len, ps.exp_len), c = s.partner_exp_len;
  if (c >= d - 1 && c <= d + 1) return s.total_points;
  int L = d + s.exp_len;
  int g = r->nt_sum + L - 70;
  int answer;
  if (d > c) answer = imax(d - c + s.total_points, g);
  else if (L >= 70) answer = g;
  else if (L >= 65) answer = L + (r->dyn_points + r->nt_sum) / 2 - 70;
  else answer = L + r->dyn_points - 70;
  return answer < 0 ? 0 : answer;
}

int know_strain_points_gap(int player, int strain) {
  player &= 3;
  const player_know *b = best(player), *m = mirr(player);
  if (strain > 4 || strain < 0) return b->dyn_points - m->dyn_points;
  if (strain == 4) return b->nt_sum - stated_or(m, 4, m->nt_sum);
  int base = stated_or(m, strain, m->suits[strain].total_points);
  int own = player == get_know_viewpoint() ? own_strain_points(strain) : b->suits[strain].total_points;
  return own - base;
}

int know_strain_min(int player, int strain, int view) {
  const player_know* r = record(player, view);
  if (strain > 4 || strain < 0) return r->min_points;
  int lo = strain == 4 ? r->total_min : r->suits[strain].range_min;
  return imax(r->min_points, lo);
}

int know_strain_max(int player, int strain, int view) {
  const player_know* r = record(player, view);
  if (strain > 4 || strain < 0) return r->max_points + 40;
  int hi = strain == 4 ? r->total_max : r->suits[strain].range_max;
  // An upper limit not above the general maximum is replaced by that maximum plus 40: with 150, a
  // limit of 140 gives 190, but 160 stays.
  return hi > r->max_points ? hi : r->max_points + 40;
}

int own_strain_points(int strain) {
  int v = get_know_viewpoint();
  const player_know* me = get_best_know(v, v);
  int base = strain >= 4 ? me->nt_sum : me->suits[strain].total_points;
  int L = get_level_at_turn(v);
  if (L < 2) return base;
  for (int t = 3; t >= 0; t--) {
    int g = get_best_know(v, (v + 1) & 3)->suits[t].exp_len;
    int h = get_best_know(v, (v + 3) & 3)->suits[t].exp_len;
    if (!opponents_hold(g, h)) continue;
    // Length in the opponents' suit costs, shortness in it pays when another suit is trumps. At
    // level 3 four cards cost 2, a singleton adds 3 and a void 6.
    int o = me->suits[t].exp_len;
    if (o >= 40) base -= L - 1;
    if (t != strain && strain < 4) {
      if (o == 30 && me->suits[t].card_prob[12] < 90) base -= L;
      else if (o == 10) base += L;
      else if (o == 0) base += 2 * L;
    }
  }
  return base;
}

int suit_losers(const suit_know* X, const suit_know* Y, loser_cases* out) {
  // Partner's length is discounted when unsure or possibly void, but not below his minimum: 40
  // unsure with a minimum of 30 counts as 35.
  int a = Y->exp_len;
  if (Y->len_cert < CERT_KNOWN) a -= 5;
  if (Y->min_len == 0) a -= 5;
  if (a < Y->min_len) a = Y->min_len;
  int o = X->exp_len + a;
  int e = Y->card_prob[12];
  bool flag = e >= 40 && e <= 69;
  int cases = flag ? 3 : 1;
  int results[3] = {0, 0, 0};
  for (int c = 0; c < cases; c++) {
    int h = Y->suit_dyn_points, g = e;
    if (c == 1) {
      // Fixing a doubtful ace must also move partner's points, which already contain its expected
      // part. At e = 50 the step is 2 * 21 / 3 = 14, down without the ace and up with it.
      h = Y->suit_dyn_points - 2 * ((42 * e + 50) / 100) / 3;
      g = 0;
    } else if (c == 2) {
      h = Y->suit_dyn_points + 2 * ((42 * (100 - e) + 50) / 100) / 3;
      g = 100;
    }
    int m = imin(h + X->suit_dyn_points, 100);
    int r = (105 - g - X->card_prob[12]) / 10;
    if (o < 115) {
      r += (105 - (X->winner_share[0] + Y->winner_share[0] + X->card_prob[11] + Y->card_prob[11]) / 2) / 10;
      // Weak combined points set a floor under the honour count: o = 100 and m = 50 give at least
      // 36 / 3 = 12.
      if (o >= 100 && o + m < 186) r = imax(r, (186 - o - m) / 3);
      if (o < 90) {
        int v = (X->winner_share[1] + Y->winner_share[1] + X->card_prob[10] + Y->card_prob[10]) / 2;
        int w = r + (195 - o - v) / 20;
        if (o <= 84) w = imax(w, (105 - v) / 10);
        if (o < 70) r = 30;
        else if (o < 80) r = (176 - o - m) / 2;
        else if (o + m > 165) r = 0;
        else r = (166 - o - m) / 2;
        r = imax(r, w);
      } else if (o < 100) {
        if (o <= 94) r = imax(r, (105 - X->winner_share[1] - Y->winner_share[1]) / 10);
        if (o + m < 176) r = imax(r, (176 - o - m) / 3);
      }
    } else {
      r = imax(r, 0);
    }
    results[c] = r;
  }
  // The two ace cases are computed only for a doubtful ace and are 0 otherwise, so callers must
  // test uncertain_ace first. The return value uses the ace chance as it stands.
  if (out) {
    out->uncertain_ace = flag;
    out->without_ace = results[1];
    out->with_ace = results[2];
  }
  return results[0];
}
