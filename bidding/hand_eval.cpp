// Hand evaluation record and the single-statement hand checks.
#include "bidding/hand_eval.h"

#include <cstdlib>
#include <cstring>

#include "bidding/value_texts.h"

namespace {

enum { R9 = 7, RT = 8, RJ = 9, RQ = 10, RK = 11, RA = 12 };

// Row of a rank in top_prob: ace 0 .. nine 5; lower ranks share the nine's.
int top_row(int rank) { return rank >= R9 ? RA - rank : TOP_CARDS - 1; }

// A probability of 5 to 95 percent leaves a card open; outside that it counts as settled.
bool uncertain(const suit_eval* e, int rank) {
  int p = e->top_prob[top_row(rank)];
  return p >= 5 && p <= 95;
}

// Honour value on the scale of the alternative length, with the hand's cards.
int honour_value(const byte* h, int alt_len) {
  int v = 0;
  // The ace counts 42, or 41 beside the king; with an alt_len of 0 it is the only card that
  // counts.
  if (h[RA]) v += 42 - (h[RK] ? 1 : 0);
  if (alt_len == 1) {
    v += (h[RK] ? 20 : 0) + (h[RQ] ? 9 : 0) + (h[RJ] ? 1 : 0);
  } else if (alt_len == 2) {
    v += (h[RK] ? 30 : 0) + (h[RQ] ? 14 : 0) + (h[RJ] ? 4 : 0);
    if (h[RJ] && (h[RA] || h[RK] || h[RQ] || h[RT])) v += 1;
    if (h[RQ] && h[RT]) v += 1;
  } else if (alt_len >= 3) {
    v += (h[RK] ? 31 : 0) + (h[RQ] ? 19 : 0) + (h[RJ] ? 8 : 0) + (h[RT] ? 2 : 0);
    if (h[RQ] && h[RJ]) v += 1;
    if (alt_len >= 4) v += (h[RT] ? 1 : 0) + (h[R9] ? 1 : 0) + (h[RJ] && h[RT] ? 1 : 0);
    if (alt_len >= 5 && h[RT] && h[R9]) v += 1;
  }
  // Ace to ten on the three-card scale add up to 41 + 31 + 19 + 8 + 2 + 1 = 102, hence the cap at
  // ten points.
  return v > 100 ? 100 : v;
}

// Quality corrections of a suit of four or more cards.
int card_correction(const byte* h, int n) {
  // The result shapes adj_len and leaves hon_value alone. King, queen and jack in a five-card suit
  // give 5 for queen with jack and 7 for the jack, 12 in all.
  if (n < 4) return 0;
  bool five = n >= 5;
  int x = 0;
  if (h[RA]) x -= 10;
  if (h[RQ]) {
    if (!h[RK]) x += 2;
    if (h[RJ]) x += 5;
  } else if (h[RK]) {
    x -= 4;
  }
  if (h[RJ]) x += (five ? 7 : 6) + (h[RT] ? 5 : 0);
  if (h[RT]) x += (five ? 5 : 4) + (h[R9] ? 2 : 0);
  if (h[R9]) x += five ? 3 : 2;
  return x;
}

// Adds the suits up to hcp and, with length and quality, to tp. A five-card suit of adjusted
// length 55 adds 14, a three-card suit takes 1 away.
void finish_evaluation(hand_eval* e) {
  int hcp = 0, dist = 0;
  for (int s = 0; s < 4; s++) {
    const suit_eval& se = e->suits[s];
    hcp += se.hon_value;
    int n = se.len / 10;
    if (n == 3) dist -= 1;
    else if (n == 4) dist += (se.adj_len - 40) / 3;
    else if (n >= 5) dist += se.adj_len - 41;
    e->suits[s].fit_max = -1;
  }
  if (hcp < 0) hcp = 0;
  e->hcp = hcp;
  e->tp = hcp + dist < 0 ? 0 : hcp + dist;
  for (int i = 0; i < 4; i++) e->suit_order[i] = i;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3 - i; j++) {
      const suit_eval& a = e->suits[e->suit_order[j]];
      const suit_eval& b = e->suits[e->suit_order[j + 1]];
      if (b.len > a.len || (b.len == a.len && b.adj_len > a.adj_len)) {
        int t = e->suit_order[j];
        e->suit_order[j] = e->suit_order[j + 1];
        e->suit_order[j + 1] = t;
      }
    }
}

}  // namespace

int nth_honour_rank(int n) { return n >= 0 && n <= 4 ? RA - n : R9; }

void evaluate_hand_suits(const hand_suit* hand, const hand_suit* alt, hand_eval* eval) {
  if (!alt) alt = hand;
  // Re-derivation without a hand reads the stored len and hon_value, so the record must not be
  // cleared then.
  if (hand) memset(eval, 0, sizeof *eval);
  for (int s = 3; s >= 0; s--) {
    suit_eval& se = eval->suits[s];
    int n;
    int x;
    if (hand) {
      n = hand[s].length;
      se.len = se.min_len = se.max_len = 10 * n;
      se.hon_value = honour_value(hand[s].held, alt[s].length);
      x = se.hon_value + card_correction(hand[s].held, n);
    } else {
      n = se.len / 10;
      x = se.hon_value;
    }
    // With five cards headed by king, queen and jack, x is 59 + 12 = 71, and (71 - 35 - 8) / 5 = 5
    // lifts 50 to 55.
    se.adj_len = n > 0 ? (x - 7 * n - 8) / 5 + se.len : 0;
  }
  finish_evaluation(eval);
}

void adjust_fit_points(hand_eval* eval, int s, const int32_t m[4], const int32_t M[4]) {
  suit_eval& se = eval->suits[s];
  if (se.fit_min == m[s] && se.fit_max == M[s]) return;
  int b = se.len, c = se.adj_len, lo = m[s], hi = M[s];
  // A wide range is not taken at its top: 30 to 50 gives a cut of 5, so partner counts for 45.
  if (hi - lo > 10) {
    int cut = (hi - lo - 10) / 2;
    hi -= cut > 10 ? 10 : cut;
  }
  if (hi < lo) hi = lo;
  int d = b + hi;
  int e, n;
  // From here e is the adjustment for tp_high and n the one for tp_low. With up to four own cards
  // both measure the joint length against eight, so 40 and 45 give 5.
  if (b < 50) {
    e = n = d - 80;
  } else {
    e = hi - 30;
    n = hi - 35;
  }
  if (c > 60) e += (c - 60) / 2;
  if (n < -20) n = -20;
  if (n > 15) n = 15;
  if (e < -15) e = -15;
  if (b >= hi) {
    if (c > b) e += (c - b) / 2;
    if (c < b) n += (c - b) / 2;
  }
  // f and g weigh the shortness values for the high and the low end in tenths; a weight of 0 or
  // less switches them off below.
  int f = d > 85 ? 10 : d - 75;
  int g;
  if (b < 30 || hi < b) {
    g = f;
    if (b <= 50 && lo <= 30) g -= 1;
    if (b <= 20) g -= 1;
  } else {
    g = hi < 45 && b == 40 ? (hi > 40 ? 9 : 8) : 10;
    f = d >= 90 ? 11 : 10;
  }
  for (int i = 3; i >= 0; i--) {
    if (i == s) continue;
    int h = eval->suits[i].len;
    if (h == 30) {
      n -= 2;
      e -= 1;
      continue;
    }
    if (h > 20) continue;
    int p = m[i] >= 30 ? 1 : 0;
    int w = eval->suits[i].hon_value;
    int l, k;
    if (h == 0) {
      if (m[i] < 30) l = 50, k = 40;
      else if (m[i] < 40) l = 49, k = 35;
      else l = 48, k = 31;
    } else if (h == 10) {
      // Honours in a short suit are partly wasted, so the value falls as w rises, and p lowers it
      // further when partner has at least three cards there.
      if (w == 0) l = 28, k = 23;
      else if (w <= 5) l = 24, k = 19;
      else if (w <= 15) l = 23, k = 18;
      else if (w <= 25) l = 21, k = 16;
      else l = 17, k = 10;
      l -= p;
      k -= 3 * p;
    } else {
      l = 10 - (w + 1) / 10;
      k = 10 - p - (w + 1) / 5;
    }
    // Short of a fit the shortness counts in part: half at 70, and at 65 or less nothing is added.
    if (d <= 74) {
      l = (d - 65) * l / 10;
      k = (d - 65) * k / 10;
    }
    if (k > 0 && g > 0) n += g * k / 10;
    if (l > 0 && f > 0) e += f * l / 10;
  }
  int low = eval->tp + (n > d - 90 ? n : d - 90);
  int high = eval->tp + (e > d - 82 ? e : d - 82);
  se.tp_low = low < 0 ? 0 : low;
  se.tp_high = high < 0 ? 0 : high;
  se.fit_min = m[s];
  se.fit_max = M[s];
}

void count_hand_controls(const hand_suit* hand, int agreed, int* sum, int* max) {
  *sum = *max = 0;
  for (int s = 0; s < 4; s++) {
    const byte* h = hand[s].held;
    int c = (h[RA] ? 20 : 0) + (h[RK] ? 10 : 0);
    int alt;
    if (s == agreed) {
      c += (h[RA] ? 5 : 0) + (h[RQ] ? 5 : 0);
      alt = 0;
    } else {
      // Shortness can stand in for honours outside the agreed suit: 20 for a void, 10 for a
      // singleton. It enters max, while sum leaves it out.
      alt = 20 - 10 * hand[s].length;
    }
    if (hand[s].length > 5) c += 5;
    *sum += c;
    *max += c > alt ? c : alt;
  }
}

bool check_suit_honours(const hand_suit* holding, const suit_eval* eval, bool* impossible, int rank, int min,
                        int max) {
  *impossible = false;
  int c = 0, b = 0, u = 0;
  // b gathers held but open cards, u missing but open ones, so c - b to c + u is the span that the
  // known probabilities still allow. impossible is set when the whole span misses the range.
  for (int r = RA; r >= rank && r >= 0; r--) {
    bool held = holding->held[r] != 0;
    if (held) c += 10;
    if (uncertain(eval, r)) (held ? b : u) += 10;
  }
  if (c >= min && c <= max) return true;
  *impossible = (c < min && c + u < min) || (c > max && c - b > max);
  return false;
}

bool suit_has_stopper(const hand_suit* holding, int grade) {
  const byte* h = holding->held;
  int n = holding->length;
  bool A = h[RA], K = h[RK], Q = h[RQ], J = h[RJ], T = h[RT];
  // Grades 30 and 32 ask for a suit without a stopper, 36 to 40 for increasingly firm stoppers,
  // and 34 for a holding in between. From 50 to 115 length and the five top honours are counted
  // together: four cards with ace and queen make 6, which fails 70 but passes 71 through the extra
  // point.
  switch (grade) {
    case 30:
    case 32:
      if (grade == 32 && A && n == 1) return true;
      if (n >= 5 || A) return false;
      if (K) return n == 1;
      if (Q) return n <= 2;
      return !(J && n >= 4);
    case 34:
      if (A) {
        if (n == 1) return true;
        return !(n >= 4 || K || Q || J || (n == 3 && T));
      }
      if (K) return n == 1;
      if (Q) return n == 2;
      if (J) return n == 3;
      return n >= 4;
    case 36:
      if (n >= 5 || A || K) return true;
      if (Q) return n >= 2;
      if (J) return n >= 3;
      return n == 4;
    case 38:
      if (n >= 5 || A || K) return true;
      if (Q) return n >= 2;
      if (J) return n >= 3;
      return T && n == 4;
    case 40:
      if (n >= 5 || A) return true;
      if (K) return n >= 2;
      if (Q) return n >= 3;
      if (J) return n >= 4;
      return false;
    default:
      break;
  }
  if (grade >= 50 && grade <= 115) {
    int k = grade / 10;
    int v = n + A + K + Q + J + T + (k >= 7 && grade % 10 == 1 ? 1 : 0);
    return v >= k;
  }
  return true;
}

bool check_shown_stopper(const hand_suit* holding, const suit_eval* eval, bool* impossible, int grade) {
  *impossible = false;
  if (grade == 0 || grade >= 44 || suit_has_stopper(holding, grade)) return true;
  hand_suit probe;
  memset(&probe, 0, sizeof probe);
  int placed = 0;
  // A stopper was asked for and is absent, so build the strongest suit still allowed; if even this
  // fails, none can exist.
  if (grade == 38 || grade == 40) {
    int want = eval->max_len / 10;
    for (int r = RA; r >= RT && placed < want; r--) {
      if (uncertain(eval, r) || holding->held[r]) {
        probe.held[r] = 1;
        placed++;
      }
    }
    for (int r = R9; r >= 0 && placed < want; r--) {
      probe.held[r] = 1;
      placed++;
    }
  } else if (grade == 30 || grade == 32) {
    // The reverse case: build the weakest suit, from settled honours and small cards; if that
    // already stops the suit, the statement cannot be true.
    for (int r = RA; r >= RT; r--) {
      if (holding->held[r] && !uncertain(eval, r)) {
        probe.held[r] = 1;
        placed++;
      }
    }
    int want = eval->min_len / 10;
    for (int r = 0; r < R9 && placed < want; r++) {
      probe.held[r] = 1;
      placed++;
    }
  } else {
    return false;
  }
  probe.length = (byte)placed;
  *impossible = !suit_has_stopper(&probe, grade);
  return false;
}

bool check_suit_control(const hand_suit* holding, const suit_eval* eval, bool* impossible, int grade) {
  *impossible = false;
  bool A = holding->held[RA], K = holding->held[RK];
  int pa = eval->top_prob[0], pk = eval->top_prob[1];
  // 20 and up asks for ace or void, 15 to 19 for ace, king or shortness, 0 for neither ace nor
  // king; other grades below 15 pass.
  if (grade >= 20) {
    if (A || holding->length == 0) return true;
    *impossible = pa == 0 && eval->min_len >= 10;
    return false;
  }
  if (grade < 15) {
    if (grade != 0 || (!A && !K)) return true;
    *impossible = !(pa >= 6 && pa <= 94 && pk >= 6 && pk <= 94);
    return false;
  }
  if (A || K || holding->length < 2) return true;
  *impossible = pa == 0 && pk == 0 && eval->min_len >= 20;
  return false;
}

bool check_ace_king_count(const hand_suit* hand, const hand_eval* eval, bool* impossible, int rank,
                          const ace_statement* st) {
  *impossible = false;
  int plus = st->plus1, minus = st->minus;
  int f = 0;
  for (int s = 0; s < 4; s++) f += hand[s].held[rank] ? 10 : 0;
  // plus names a suit whose next lower card counts too, such as the king when aces are counted;
  // minus names one whose card is left out. Above 3 neither applies.
  if (plus <= 3 && hand[plus].held[rank - 1]) f += 10;
  if (minus <= 3 && hand[minus].held[rank]) f -= 10;
  if (abs(f - st->aces) <= 5 || abs(f - st->aces_alt) <= 5) return true;
  int t = 0, q = 0;
  for (int s = 0; s < 4; s++) {
    if (s == minus || !uncertain(&eval->suits[s], rank)) continue;
    (hand[s].held[rank] ? t : q) += 10;
  }
  if (plus <= 3 && uncertain(&eval->suits[plus], rank - 1)) (hand[plus].held[rank - 1] ? t : q) += 10;
  // With f 10 and one open card missing, 12 + 10 = 22 stays below 30, so a count of 30 is out of
  // reach.
  int u = f + 2, w = f - 2;
  auto out_of_reach = [&](int x) { return (u < x && u + q < x) || (w > x && w - t > x); };
  *impossible = out_of_reach(st->aces) && out_of_reach(st->aces_alt);
  return false;
}

int check_nt_range(const hand_eval* e, int opponent, int m1, int m2, int st) {
  const suit_eval* longest = &e->suits[e->suit_order[0]];
  const suit_eval* second = &e->suits[e->suit_order[1]];
  const suit_eval* third = &e->suits[e->suit_order[2]];
  const suit_eval* shortest = &e->suits[e->suit_order[3]];
  if (m1 >= m2 || shortest->len <= 10 || longest->len >= 60) return 100;
  int f = second->len;
  if (longest->len == 50 && e->suit_order[0] >= HEARTS) {
    if (st == 0 || f >= 40) return 100;
    if (longest->hon_value >= 60 || shortest->hon_value <= 10 || (st != 32 && longest->hon_value > 30))
      return 100;
  } else {
    // Five-four shapes pass only with a minor as the long suit and diamonds or hearts beside it,
    // apart from long clubs with st 12.
    if (longest->len + second->len == 90 && !(st == 12 && e->suit_order[0] == CLUBS)) {
      bool minor_first = e->suit_order[0] == CLUBS || e->suit_order[0] == DIAMONDS;
      bool middle_second = e->suit_order[1] == DIAMONDS || e->suit_order[1] == HEARTS;
      if (!(minor_first && middle_second)) return 100;
    }
    int g = shortest->hon_value, q = third->hon_value;
    if (g < 30 || q < 30) {
      if (st == 0 || st == 999 || g < 12) return 100;
      if (q < (g < 30 ? 30 : 12) && (st == 4 || q <= 11)) return 100;
    }
  }
  int k = e->suits[SPADES].len == 40 ? 3 : 0;
  // Both limits move inward: 150 to 170 with opponent 1 and four spades becomes 158 to 162.
  int low = chance_value_below((e->tp + e->hcp) / 2, m1 + 5 * opponent + k, 5);
  int high = chance_value_above((e->hcp + e->tp + 1) / 2, m2 - 5 * opponent - k, 5);
  return 100 - low * high / 100;
}
