// Consistency pass over the active play-assumption view: lengths, points
// and card probabilities are brought into agreement, the less certain value
// moving towards the more certain one, until an iteration changes little.
#include <cstdlib>
#include <initializer_list>

#include "core/log.h"
#include "core/types.h"
#include "play/views.h"

namespace {

// Sum of the gaps found in the running iteration, added to by nearly every step below.
// check_pb_consistency zeroes it before each iteration and stops once it is under 11.
int consistency_delta = 99;

// Stops at 255, since a wrapped grade would turn the most certain value into the least certain.
void bump(uint8_t* grade, int n) {
  int g = *grade + n;
  *grade = (uint8_t)(g > 255 ? 255 : g);
}

int bound(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Two thirds of d, rounded away from zero.
int two_thirds(int d) { return d > 0 ? (2 * d + 2) / 3 : (2 * d - 2) / 3; }

// v / d rounded half away from zero (d > 0).
int divide_rounded(int v, int d) { return v >= 0 ? (v + d / 2) / d : -((-v + d / 2) / d); }

// Hundredths to tenths, half up: 347 gives 35.
int16_t tenths(int fine) { return (int16_t)((fine + 5) / 10); }

// Moves the four expected lengths of one hand towards its number of cards. Suits graded 160 are
// fixed, and the least certain of the others take the larger part.
void spread_length(pb_suit* suits, int cards) {
  int m = 255, top_grade = 0, room = 0, dev = cards * 100;
  for (int s = 0; s < 4; s++) {
    // Taken off before the skip, because fixed suits count towards the hand's cards too.
    dev -= suits[s].exp_len_fine;
    if (suits[s].cert_len == 160) continue;
    if (suits[s].cert_len < m) m = suits[s].cert_len;
    if (suits[s].cert_len > top_grade) top_grade = suits[s].cert_len;
    room += suits[s].max_len - suits[s].min_len;
  }
  // Without room no suit can change, and the share below would divide by zero.
  if (room <= 0 || abs(dev) <= 10) return;
  // Suits with the highest open grade are left alone. If all open suits have the same grade, top
  // goes one above it, so that all take part and weights can't be zero.
  int top = top_grade + (top_grade == m ? 1 : 0);
  int weights = 0;
  for (int s = 0; s < 4; s++)
    if (suits[s].cert_len != 160 && suits[s].cert_len < top) weights += suits[s].cert_len == m ? 2 : 1;
  for (int s = SPADES; s >= CLUBS; s--) {
    pb_suit& x = suits[s];
    if (x.cert_len == 160 || x.cert_len >= top) continue;
    int weight = x.cert_len == m ? 2 : 1;
    // Adds a percentage by weight to one by room, hence the 300 below: about two thirds of dev is
    // spread if no suit is left out. Two suits of equal grade and room get 50 + 50 = 100 each, so
    // a dev of 90 moves each by 30.
    int share = (weight * 100 + weights / 2) / weights + ((x.max_len - x.min_len) * 100 + room / 2) / room;
    x.exp_len_fine = (int16_t)(x.exp_len_fine + divide_rounded(share * dev, 300));
    bump(&x.cert_len, 1);
  }
  for (int s = 0; s < 4; s++) suits[s].exp_len = tenths(suits[s].exp_len_fine);
  consistency_delta += (abs(dev) + 5) / 10;
}

// Reconciles the suits' points with the player's total. If the player's value is less certain than
// every open suit it takes their sum, otherwise the suits are scaled towards it.
void spread_points(pb_suit* suits, pb_player* player) {
  int m = 160, top = 0, total = 0;
  for (int s = 0; s < 4; s++) {
    total += suits[s].exp_hcp;
    if (suits[s].cert_hcp == 160) continue;
    if (suits[s].cert_hcp < m) m = suits[s].cert_hcp;
    if (suits[s].cert_hcp > top) top = suits[s].cert_hcp;
  }
  int h = player->hcp_exp;
  consistency_delta += abs(total - h);
  if (player->cert_hcp_exp < m) {
    player->hcp_exp = (int16_t)total;
    player->cert_hcp_exp = (uint8_t)m;
    return;
  }
  if (abs(total - h) <= 2) return;
  // The floor of 5 avoids a zero divisor. With 12 expected and a sum of 9 the ratio is 133.
  int t = total < 5 ? 5 : total;
  int ratio = bound((h * 100 + t / 2) / t, 50, 200);
  for (int s = SPADES; s >= CLUBS; s--) {
    pb_suit& x = suits[s];
    if (x.cert_hcp == 160 || (top != m && x.cert_hcp == top)) continue;
    // Suits above the lowest grade get half the correction: 133 becomes 116.
    int e = x.cert_hcp <= m ? ratio : (ratio + 100) / 2;
    int change = 0;
    for (int rank = 9; rank <= 12; rank++) {
      int f = x.prob[rank];
      // Only open honours can change the points. The probabilities themselves stay as they are
      // here; normalise_suit_record adapts them later.
      if (f > 0 && f < 100) change += ((e * f + 50) / 100 - f) * CARD_POINTS[rank];
    }
    x.exp_hcp = (int16_t)(x.exp_hcp + divide_rounded(change, 100));
    bump(&x.cert_hcp, 2);
  }
}

// A card open in both hidden hands should have probabilities adding to 100. Each call closes part
// of the gap, and later iterations the rest.
void balance_probabilities(pb_suit* a, pb_suit* b) {
  int d0 = a->cert_prob, d1 = b->cert_prob;
  for (int rank = 12; rank >= 0; rank--) {
    int t = a->prob[rank], u = b->prob[rank];
    if (t == 0 || u == 0 || t + u == 100) continue;
    int o = 100 - t - u;
    consistency_delta += abs(o);
    int s = t + u < 100 ? 1 : -1;
    if (d0 < d1) {
      // The less certain hand moves by two thirds: 50 and 30 leave a gap of 20, so 50 becomes 63.
      t = bound(t + (s + 2 * o) / 3, 1, 99);
    } else if (d1 < d0) {
      u = bound(u + (s + 2 * o) / 3, 1, 99);
    } else if (abs(o) == 1) {
      // A third of a gap of one would round to nothing, so the value farther from 50 takes it
      // whole.
      if (abs(50 - t) > abs(50 - u))
        t = bound(t + o, 1, 99);
      else
        u = bound(u + o, 1, 99);
    } else {
      t = bound(t + (s + o) / 3, 1, 99);
      u = bound(u + (s + o) / 3, 1, 99);
    }
    a->prob[rank] = (uint8_t)t;
    b->prob[rank] = (uint8_t)u;
  }
  if (d0 < d1)
    a->cert_prob = (uint8_t)d1;
  else if (d1 < d0)
    b->cert_prob = (uint8_t)d0;
  else
    bump(&a->cert_prob, 1), bump(&b->cert_prob, 1);
}

// Each hand is first made consistent by itself, then the two hands are balanced suit by suit. That
// shifts lengths and points, so the records are normalised again before the probabilities are
// paired.
void iterate(pb_view* v) {
  for (int slot = 0; slot < 2; slot++) {
    for (int s = SPADES; s >= CLUBS; s--) normalise_suit_record(&v->hidden[slot][s]);
    spread_length(v->hidden[slot], v->summary[slot].cards);
    spread_points(v->hidden[slot], &v->summary[slot]);
  }
  for (int s = SPADES; s >= CLUBS; s--) {
    pb_suit* a = &v->hidden[0][s];
    pb_suit* b = &v->hidden[1][s];
    if (a->settled) continue;
    int unknown = v->pool[s].unknown, unknown_hcp = v->pool[s].unknown_hcp;
    int dev = balance_pair(unknown * 100, &a->exp_len_fine, &b->exp_len_fine, &a->cert_len, &b->cert_len);
    consistency_delta += (dev + 5) / 10;
    a->exp_len = tenths(a->exp_len_fine);
    b->exp_len = tenths(b->exp_len_fine);
    if (a->cert_hcp < 160 && b->cert_hcp < 160) {
      // Hundredths of a card over the unknown cards give a percentage: 350 of 6 cards is 58, so of
      // 7 unknown points p is 4. The old estimate keeps five sixths of the weight.
      int share = unknown == 0 ? (a->exp_len_fine != 0 ? 100 : 0) : (unknown / 2 + a->exp_len_fine) / unknown;
      int p = (share * unknown_hcp + 50) / 100;
      a->exp_hcp = (int16_t)((5 * a->exp_hcp + p + 3) / 6);
      b->exp_hcp = (int16_t)((5 * b->exp_hcp + unknown_hcp - p + 3) / 6);
    }
    consistency_delta += balance_pair(unknown_hcp, &a->exp_hcp, &b->exp_hcp, &a->cert_hcp, &b->cert_hcp);
  }
  for (int slot = 0; slot < 2; slot++)
    for (int s = SPADES; s >= CLUBS; s--) normalise_suit_record(&v->hidden[slot][s]);
  for (int s = SPADES; s >= CLUBS; s--)
    if (!v->hidden[0][s].settled) balance_probabilities(&v->hidden[0][s], &v->hidden[1][s]);
  balance_hidden_hcp();
}

// Grades raised during the pass don't outlast it: those below 160 go back to 40, and honour grades
// drop to a multiple of 40, so 95 becomes 80.
void reset_grades(pb_view* v) {
  for (auto& slot : v->hidden)
    for (pb_suit& s : slot) {
      for (uint8_t* g : {&s.cert_len, &s.cert_hcp, &s.cert_prob})
        if (*g < 160) *g = 40;
      for (uint8_t* g : {&s.cert_a, &s.cert_k, &s.cert_q, &s.cert_j}) *g = (uint8_t)(*g / 40 * 40);
    }
  for (pb_player& p : v->summary)
    if (p.cert_hcp_exp < 160) p.cert_hcp_exp = 40;
}

}  // namespace

int get_consistency_delta() { return consistency_delta; }

// Moves a and b towards the given total, in the caller's unit, and returns the gap found before
// the move. The less certain side takes over the other's grade.
int balance_pair(int total, int16_t* a, int16_t* b, uint8_t* grade_a, uint8_t* grade_b) {
  int x = total - *a - *b;
  if (abs(x) <= 1) return abs(x);
  int f = x > 0 ? (x + 2) / 3 : (x - 2) / 3;
  int g = x > 0 ? (x + 1) / 3 : (x - 1) / 3;
  int va = *a, vb = *b;
  if (*grade_a < *grade_b) {
    // Ten grades apart, the weaker side takes the whole gap. Closer than that, a gap of 10 is
    // split 4 and 3, and the rest waits for the next iteration.
    if (*grade_b >= *grade_a + 10) {
      va += x;
    } else {
      va += f;
      vb += g;
    }
    *grade_a = *grade_b;
  } else if (*grade_b < *grade_a) {
    va += f;
    vb += f;
    *grade_b = *grade_a;
  } else {
    va += x / 2;
    vb += x / 2;
    bump(grade_a, 1);
    bump(grade_b, 1);
  }
  // A negative value is charged to the other side to keep the sum. Only a negative sum reaches the
  // last test.
  if (va < 0) vb += va, va = 0;
  if (vb < 0) va += vb, vb = 0;
  if (va < 0) va = 0;
  *a = (int16_t)va;
  *b = (int16_t)vb;
  return abs(x);
}

// Needs an active view. One hand's minimum plus the other's maximum serves as the total, so the
// two point ranges must be complementary.
void balance_hidden_hcp() {
  pb_view* v = get_active_view();
  pb_player* p0 = &v->summary[0];
  pb_player* p1 = &v->summary[1];
  consistency_delta +=
      balance_pair(p1->hcp_min + p0->hcp_max, &p0->hcp_exp, &p1->hcp_exp, &p0->cert_hcp_exp, &p1->cert_hcp_exp);
  for (pb_player* p : {p0, p1}) {
    if (p->hcp_exp < p->hcp_min) p->hcp_exp = p->hcp_min, bump(&p->cert_hcp_exp, 2);
    if (p->hcp_exp > p->hcp_max) p->hcp_exp = p->hcp_max, bump(&p->cert_hcp_exp, 2);
  }
}

// Reconciles one suit's length, points and card probabilities. Length and points follow more
// certain probabilities; otherwise the probabilities are scaled to them.
void normalise_suit_record(pb_suit* s) {
  if (s->settled) return;
  if (s->exp_len_fine < s->min_len * 100) s->exp_len_fine = (int16_t)(s->min_len * 100), bump(&s->cert_len, 2);
  if (s->exp_len_fine > s->max_len * 100) s->exp_len_fine = (int16_t)(s->max_len * 100), bump(&s->cert_len, 2);
  if (s->max_len == 0) {
    s->exp_hcp = 0;
    bump(&s->cert_hcp, 2);
    s->exp_len = tenths(s->exp_len_fine);
    return;
  }
  bool quiet = is_silent();
  int sum = 0, q = 0;
  bool length_uncertain = false, points_uncertain = false;
  for (int rank = 12; rank >= 0; rank--) {
    int g = s->prob[rank];
    if (g == 0) continue;
    // Percentages add up to hundredths of a card, so the sum compares directly with exp_len_fine.
    sum += g;
    if (rank >= 9) q += CARD_POINTS[rank] * g;
    if (g >= 100) continue;
    length_uncertain = true;
    if (rank < 9) continue;
    points_uncertain = true;
    if (!quiet && ((rank == 11 && s->cert_k >= 80) || (rank == 12 && s->cert_a >= 80))) bump(&s->cert_prob, 1);
  }
  int p = (q + 50) / 100;
  int dl = abs(s->exp_len_fine - sum), dp = abs(s->exp_hcp - p);
  consistency_delta += dp / 2 + (dl + 5) / 10;
  // With no open honour the points are exact, and 160 fixes them against later steps.
  if (!points_uncertain) s->exp_hcp = (int16_t)p, s->cert_hcp = 160;
  if (!length_uncertain) s->exp_len_fine = (int16_t)sum, s->cert_len = 160;
  bool length_done = !length_uncertain, points_done = !points_uncertain;
  // A sum outside the length limits is not followed, however certain; the probabilities are scaled
  // instead. Inside them, 300 against a sum of 360 moves to 340.
  if (length_uncertain && sum >= s->min_len * 100 && sum <= s->max_len * 100 && s->cert_len < s->cert_prob) {
    s->exp_len_fine = (int16_t)(s->exp_len_fine - two_thirds(s->exp_len_fine - sum));
    s->cert_len = s->cert_prob;
    length_done = true;
  }
  if (points_uncertain && s->cert_hcp < s->cert_prob) {
    s->exp_hcp = (int16_t)(s->exp_hcp - two_thirds(s->exp_hcp - p));
    s->cert_hcp = s->cert_prob;
    points_done = true;
  }
  bool scale_length = !length_done, scale_points = !points_done;
  if ((scale_length || scale_points) && (dl >= 6 || dp >= 2)) {
    int w = 100;
    if (scale_length) {
      s->cert_prob = s->cert_len;
      w = sum < 1 ? 1000 : s->exp_len_fine * 100 / sum;
      if (w > 1000) w = 1000;
    }
    int a = w;
    if (scale_points) {
      // q above 49 guarantees that p is at least 1.
      a = q > 49 ? s->exp_hcp * 100 / p : 1000;
      if (a > 1000) a = 1000;
      if (s->cert_hcp < 80) a = (a + 101) / 2;
    }
    for (int rank = 12; rank >= 0; rank--) {
      int f = s->prob[rank];
      if (f == 0 || f >= 100) continue;
      // Outside silent mode, an ace or king graded 80 or more keeps its probability.
      if (!quiet && ((rank == 11 && s->cert_k >= 80) || (rank == 12 && s->cert_a >= 80))) continue;
      int k = -1;
      // The points factor counts less for lower honours: with a 140 and w 100, ace and king get
      // 120, queen 114, jack 110.
      if (scale_points && rank >= 9)
        k = rank >= 11 ? (a + w + 1) / 2 : rank == 10 ? (a + 2 * w + 2) / 3 : (a + 3 * w + 2) / 4;
      else if (scale_length)
        k = w;
      if (k >= 0) f = (f * k + 50) / 100;
      // An open card must stay within 1 to 99, as 0 and 100 are treated as decided.
      s->prob[rank] = (uint8_t)bound(f, 1, 99);
    }
  }
  s->exp_len = tenths(s->exp_len_fine);
}

void check_pb_consistency() {
  pb_view* v = get_active_view();
  if (!v) return;
  bool quiet = is_silent();
  bool dump = !quiet && get_log_amount(LOG_PLAY_KNOW) > 3;
  if (dump) {
    log_message(LOG_PLAY_KNOW, "## consi start\n");
    log_active_view(LOG_PLAY_KNOW);
  }
  consistency_delta = 99;
  for (int i = 1; i <= 5; i++) {
    if (dump && i >= 2) log_message(LOG_PLAY_KNOW, "## consi %d 1 delta %d\n", i, consistency_delta);
    // The starting 99 lets the first iteration run. Silent mode stops after three iterations
    // instead of five.
    if (consistency_delta < 11 || (quiet && i > 3)) break;
    consistency_delta = 0;
    iterate(v);
  }
  if (dump) {
    log_message(LOG_PLAY_KNOW, "## consi end\n");
    log_active_view(LOG_PLAY_KNOW);
  }
  reset_grades(v);
}
