/*
 * Keeps the estimates of four hands consistent with one another: card probabilities, lengths,
 * points, controls and totals per strain. A full calc_know_hands derives lengths and points from
 * the card probabilities, while update_know_hands starts from one seat and spreads its change over
 * the table. Differences go mainly to the less certain values, and their size gathers in dev,
 * which decides whether update_know_hands makes another pass. The settings of a run are globals
 * filled by begin_model, so that call comes first and two runs cannot overlap. Lengths and points
 * are in tenths, card probabilities in percent.
 */
#include "bidding/hand_model.h"

#include <cstdlib>

#include "bidding/know_blocks.h"

namespace {

// Working state of one calculation.
int offset = 0;
bool simpler = false;
int view = 0;
// Direction of model_suit_cards: true derives length and points from the card probabilities, false
// bends the probabilities to the stated length and points.
bool calc_mode = true;
int calc_kind = 2;
int dev = 0;
int stamp = 0;

inline int imin(int a, int b) { return a < b ? a : b; }
inline int imax(int a, int b) { return a > b ? a : b; }
inline int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Certainties come in grades of 40, and offset marks the place inside a grade. With offset 5, 83
// rises to 85 and 87 stays, so a certainty is never lowered here.
void grade_raise(byte& c) {
  int v = offset + (c / 40) * 40;
  if (v > c) c = (byte)v;
}

void begin_model(bool calculation, int kind) {
  offset = get_step_offset();
  simpler = uses_simpler_counting();
  view = get_know_viewpoint();
  stamp = get_know_stamp();
  dev = 0;
  calc_mode = calculation;
  calc_kind = kind;
}

// Seats from the viewpoint's left-hand opponent clockwise to the viewpoint.
inline int seat_at(int i) { return (view + 1 + i) & 3; }

void repair_range(int16_t& lo, int16_t& hi) {
  if (lo > hi) {
    int16_t t = lo;
    lo = hi;
    hi = t;
  }
}

// Clamps the value into the range, one certainty step per clamp.
void clamp_into(int16_t& value, int16_t lo, int16_t hi, byte& cert) {
  if (value < lo) {
    value = lo;
    cert++;
  }
  if (value > hi) {
    value = hi;
    cert++;
  }
}

void model_suit_cards(suit_know& s) {
  int P = 0, H = 0;
  bool exact = true;
  for (int r = 0; r < 13; r++) {
    int p = s.card_prob[r];
    P += p;
    H += (p * kHonourWeight[r] + 5) / 10;
    if (p != 0 && p != 100) exact = false;
  }
  int cert = exact ? CERT_EXACT : CERT_GUESS;
  if (calc_mode) {
    s.exp_len = (int16_t)((P + 6) / 10);
    s.len_cert = (byte)cert;
    s.suit_points = (int16_t)((H + 55) / 100);
    s.points_cert = (byte)cert;
    if (exact) {
      s.min_len = s.max_len = s.exp_len;
    } else {
      repair_range(s.min_len, s.max_len);
      clamp_into(s.exp_len, s.min_len, s.max_len, s.len_cert);
    }
    return;
  }
  int E = s.exp_len;
  // At a tenth of a card or less the suit is treated as void, and what follows from that is one
  // step less certain than the length.
  if (E <= 1) {
    s.suit_points = s.suit_dyn_points = s.suit_dyn_fine = 0;
    s.points_cert = s.dyn_cert = (byte)(s.len_cert > 0 ? s.len_cert - 1 : 0);
    for (byte& p : s.card_prob) p = 0;
    return;
  }
  // An uncertain length pulls the small cards only part of the way. With P 300 and E 40, T is 350
  // and a probability of 30 becomes 34; a known length uses T 300 and makes it 40.
  int T = s.len_cert >= CERT_KNOWN ? P : (P + 10 * E + 1) / 2;
  if (T < 2) return;
  int h = 0;
  bool up = false;
  if (H >= 15) {
    int q = (H + 5) / 10;
    int r1 = (s.suit_points * 1000 + (H + 5) / 20) / q;
    int r2 = (E * 1000 + T / 2) / T;
    // r1 and r2 are percentages of what points and length ask for against what the cards give.
    // Half the weight goes to points, a quarter to length and a quarter to no change: 140 and 100
    // give 120, a rise of 20.
    int v = (r2 + 2 * r1 + 102) / 4;
    h = abs(v - 100);
    up = v > 100;
  }
  for (int r = 0; r < 13; r++) {
    int p = s.card_prob[r];
    if (p <= 0) continue;
    if (r <= 8) {
      p = (p * E * 10 + T / 2) / T;
    } else if (H >= 15) {
      // The change is full from 25 to 50 percent and fades toward 0 and 100, so settled cards stay
      // put: for a rise of 20, a card at 75 gets 10 percent and becomes 83.
      int u = p <= 24 ? (h * p + 13) / 25 : p <= 50 ? h : ((100 - p) * h + 25) / 50;
      p = (p * (up ? 100 + u : 100 - u) + 51) / 100;
    }
    s.card_prob[r] = (byte)clampi(p, 0, 100);
  }
}

// Reconciles the player's points with the sum over the suits, once for plain and once for dyn
// points. If each suit is at least as certain as the total, the sum wins; otherwise the difference
// goes to the suits that are less certain.
void model_player_points(player_know& R) {
  int f = CERT_EXACT, g = CERT_EXACT, N = 0, O = 0, F = 0, I = 0;
  for (const suit_know& s : R.suits) {
    f = imin(f, imin(s.points_cert, CERT_EXACT));
    g = imin(g, imin(s.dyn_cert, CERT_EXACT));
    if (s.points_cert < R.points_cert) N++;
    if (s.dyn_cert < R.dyn_cert) O++;
    F += s.suit_points;
    I += s.suit_dyn_fine;
  }
  int H = 0, K = 0;
  if (f >= R.points_cert) {
    R.points = (int16_t)F;
    R.points_cert = (byte)f;
  } else {
    H = R.points - F;
  }
  if (g >= R.dyn_cert) {
    R.dyn_points_fine = (int16_t)I;
    R.dyn_points = (int16_t)((I + 5) / 10);
    R.dyn_cert = (byte)g;
  } else {
    K = R.dyn_points_fine - I;
  }
  dev += abs(H) + abs(K) / 10;
  if ((N == 0 && O == 0) || (abs(H) < 2 && abs(K) < 20)) return;
  // The factors go only half the way: points 120 against a suit sum of 100 give U 110, and U2, for
  // suits almost as certain as the total, 105.
  int U = F <= 4 ? 100 : (R.points * 100 / F + 101) / 2, U2 = (U + 101) / 2;
  int V = I < 50 ? 100 : (R.dyn_points_fine * 100 / I + 101) / 2, V2 = (V + 101) / 2;
  for (int si = 3; si >= 0; si--) {
    suit_know& s = R.suits[si];
    int W = 0;
    for (int r = 9; r <= 12; r++)
      if (s.card_prob[r] >= 2) W += kHonourWeight[r];
    if (N > 0 && s.points_cert < R.points_cert) {
      bool near = s.points_cert + 4 >= R.points_cert;
      int d = near ? 4 : 2, factor = near ? U2 : U;
      int v = (s.suit_points * factor + 50) / 100 + (W * H / d + (H < 0 ? -400 : 400) * N) / (800 * N);
      s.suit_points = (int16_t)clampi(v, 0, 100);
      grade_raise(s.points_cert);
    }
    if (O > 0 && s.dyn_cert < R.dyn_cert) {
      bool near = s.dyn_cert + 4 >= R.dyn_cert;
      int d = near ? 4 : 2, factor = near ? V2 : V;
      int v = (s.suit_dyn_fine * factor + 50) / 100 + (W * K / d + (K < 0 ? -400 : 400) * O) / (800 * O);
      s.suit_dyn_fine = (int16_t)clampi(v, 0, 1000);
      grade_raise(s.dyn_cert);
    }
    s.suit_dyn_points = (int16_t)((s.suit_dyn_fine + 5) / 10);
  }
}

// Queen or jack factor: the chance that the left-hand opponent's higher
// cards do not capture the card.
int capture_factor(int high_next, int top_next, int own_high) {
  // With the next higher card surely at the left and nothing above it there, X is 3000000 and the
  // factor drops to 250 of 1000; without either card there it stays 1000.
  int X = 3000 * high_next - 3 * (top_next / 2) * (high_next + own_high / 2 - 1000);
  return 1000 - (X + 2000) / 4000;
}

// Shares out two pools per suit among the four seats, 380 and 200, from the king down to the nine.
// Each rank takes what its probability and position earn, and the next rank draws on the
// remainder, so the order of the loops matters. kv and the names ending in 1 belong to the first
// pool, those ending in 2 to the second.
void model_honour_values(player_know* block) {
  for (int si = 3; si >= 0; si--) {
    int A[4], K[4], Q[4], J[4], T[4], N[4], E[4], M[4];
    for (int k = 0; k < 4; k++) {
      const suit_know& s = block[k].suits[si];
      A[k] = s.card_prob[12] * 10;
      K[k] = s.card_prob[11] * 10;
      Q[k] = s.card_prob[10] * 10;
      J[k] = s.card_prob[9] * 10;
      T[k] = s.card_prob[8] * 10;
      N[k] = s.card_prob[7] * 10;
      E[k] = s.exp_len;
      M[k] = s.min_len;
    }
    int kv[4], q1[4], q2[4], j1[4] = {0}, j2[4] = {0}, t1[4] = {0}, t2[4] = {0}, g1[4], g2[4];
    int sum = 0;
    for (int k = 0; k < 4; k++) {
      int nx = (k + 1) & 3, pv = (k + 3) & 3, pa = (k + 2) & 3;
      // A sure king earns 361, but only 124 when the ace is surely with the left-hand opponent,
      // who plays after it.
      kv[k] = ((950 - (3 * A[k] + 10 * A[nx] + 12) / 16) * K[k] * 380 + 500000) / 1000000;
      if (E[k] <= 14) {
        int sv = ((13 * A[pa] + 4 * A[pv] + 12) / 16 * K[k] * 380 + 500000) / 1000000;
        kv[k] = M[pa] > 29 ? (kv[k] + sv) / 2 : sv;
      }
      sum += kv[k];
    }
    int P1 = imax(0, 380 - sum);
    // The second pool opens as the first is used up: with P1 still 380 F2 is 0, with 190 it is
    // 100000, half of the 200.
    int F2 = 200000 - ((P1 * 1000 + 190) / 380) * 200;
    int s1 = 0, s2 = 0;
    for (int k = 0; k < 4; k++) {
      int nx = (k + 1) & 3, pa = (k + 2) & 3;
      int c = capture_factor(K[nx], A[nx], K[k]);
      q1[k] = (Q[k] * P1 * c + 500000) / 1000000;
      q2[k] = ((c * Q[k] + 500) / 1000 * F2 + 500000) / 1000000;
      // A doubleton queen needs partner's ace or king; subtracting G keeps the case of both from
      // counting twice. A bare queen needs both.
      if (E[k] <= 24) {
        int G = (A[pa] * K[pa] + 500) / 1000;
        int Hq = (q2[k] * (A[pa] + K[pa] - G) + 500) / 1000;
        q2[k] = M[pa] >= 30 ? (q2[k] + Hq) / 2 : Hq;
        if (E[k] <= 14) {
          int guarded = (G * Q[k] * 200 + 500000) / 1000000;
          if (M[pa] < 30) {
            q1[k] = 0;
            q2[k] = guarded;
          } else {
            q1[k] = (Q[k] * P1 * c + 500000) / 2000000;
            q2[k] = (q2[k] + guarded) / 2;
          }
        }
      }
      s1 += q1[k];
      s2 += q2[k];
    }
    int P1b = imax(0, P1 - s1);
    int P2 = imax(0, 200 - s2);
    int F3 = (1000 - (P1b * 1000 + 190) / 380) * P2;
    s1 = s2 = 0;
    for (int k = 0; k < 4; k++) {
      if (E[k] <= 14) continue;
      int nx = (k + 1) & 3, pa = (k + 2) & 3;
      int c = capture_factor(Q[nx], K[nx], Q[k]);
      j1[k] = (J[k] * P1b * c + 500000) / 1000000;
      j2[k] = ((c * J[k] + 500) / 1000 * F3 + 500000) / 1000000;
      if (E[k] <= 24) j2[k] = (j2[k] * ((K[pa] + A[pa] + Q[pa]) / 2) + 500) / 1000;
      s1 += j1[k];
      s2 += j2[k];
    }
    int P1c = imax(0, P1b - s1);
    int P2b = imax(0, P2 - s2);
    s1 = s2 = 0;
    for (int k = 0; k < 4; k++) {
      if (E[k] <= 24) continue;
      int c = 1000 - (4 * J[(k + 1) & 3] + 2) / 5;
      t1[k] = imin(20, (P1c * T[k] * c + 500000) / 1000000);
      t2[k] = imin(40, (P2b * T[k] * c + 500000) / 1000000);
      s1 += t1[k];
      s2 += t2[k];
    }
    int P1d = imax(0, P1c - s1);
    int P2c = imax(0, P2b - s2);
    for (int k = 0; k < 4; k++) {
      g1[k] = imin(10, (P1d * N[k] + 500) / 1000);
      g2[k] = imin(20, (P2c * N[k] + 500) / 1000);
    }
    for (int k = 0; k < 4; k++) {
      suit_know& s = block[k].suits[si];
      if (s.dyn_cert < CERT_KNOWN) {
        int S = kv[k] + q1[k] + q2[k] + j1[k] + j2[k] + t1[k] + t2[k] + g1[k] + g2[k] +
                (s.card_prob[12] * 42 + 5) / 10;
        // Blends the pool result with a plain honour count, half and half under simpler, otherwise
        // three to one. A lone sure ace gives S 420 and so 410 or 418 hundredths of a point before
        // the extras below.
        int fine = simpler ? (T[k] + 100 * S + 40 * A[k] + 30 * K[k] + 20 * Q[k] + 10 * J[k] + 100) / 200
                           : (T[k] + 300 * S + 41 * A[k] + 30 * K[k] + 20 * Q[k] + 9 * J[k] + 250) / 400;
        bool a = A[k] == 1000, kk = K[k] == 1000, q = Q[k] == 1000, j = J[k] == 1000, t = T[k] == 1000,
             n = N[k] == 1000;
        bool no_k = K[k] == 0, no_q = Q[k] == 0, no_a = A[k] == 0;
        // Extra for queen and jack together: 10, or 15 with the ten. Without ace and king the ten
        // makes it 25, and ten and nine 30.
        auto sequence = [&]() {
          int b = 10;
          if (no_a && no_k) {
            if (t) b = 20 + (n ? 5 : 0);
          }
          if (t) b += 5;
          return b;
        };
        if (!simpler && a && E[k] == 10) fine -= 10;
        if (a && no_k) {
          if (q) {
            if (E[k] == 20) fine += 5;
            if (j) fine += sequence();
          } else if (j && t) {
            fine += 5;
          }
        } else if (kk && no_q) {
          if (j) fine += 5 + (t ? 5 : 0);
        } else if (!q) {
          if (j && t) fine += 5;
        } else if (j) {
          fine += sequence();
        }
        s.suit_dyn_fine = (int16_t)imin(fine, 1000);
        s.dyn_cert = (byte)(offset + CERT_GUESS);
      }
      int w1 = ((kv[k] + q1[k] + j1[k] + t1[k] + g1[k]) * 100 + 190) / 380;
      int w2 = ((q2[k] + j2[k] + t2[k] + g2[k]) * 100 + 100) / 200;
      s.winner_share[0] = (byte)clampi(w1, 0, 100);
      s.winner_share[1] = (byte)clampi(w2, 0, 100);
      if (A[k] > 900 && K[k] > 900) {
        s.winner_share[0] = 100;
        bool loose = s.dyn_cert < CERT_KNOWN;
        if (E[k] <= 21 && loose) s.suit_dyn_fine -= 10;
        if (Q[k] > 900) {
          s.winner_share[1] = 100;
          if (E[k] <= 31 && loose) s.suit_dyn_fine -= 10;
          if (J[k] > 900 && loose) s.suit_dyn_fine = 1000;
        }
      }
      if (s.suit_dyn_fine < 0) s.suit_dyn_fine = 0;
      s.suit_dyn_points = (int16_t)((s.suit_dyn_fine + 5) / 10);
    }
  }
}

void model_suit_controls(suit_know& s) {
  int a = s.card_prob[12], k = s.card_prob[11];
  int kk = k;
  if (k >= 90 && a <= 10 && s.winner_share[0] < 68) kk = s.winner_share[0];
  // A sure ace makes 20 and a sure king 10. Shortness replaces them only when it is worth at least
  // as much, 20 for a void and 10 for at most one card.
  int f = (kk + 2 * a + 4) / 10;
  int value, source;
  if (s.max_len < 20 && f <= 20 - s.max_len) {
    value = 20 - s.max_len;
    source = s.len_cert;
  } else if (f > 0) {
    value = f;
    source = s.dyn_cert;
  } else {
    value = 0;
    source = s.len_cert;
  }
  if (source > s.controls_cert && (s.controls_cert < CERT_KNOWN || s.controls < value)) {
    s.controls = (byte)clampi(value, 0, 255);
    s.controls_cert = (byte)(source - 1);
  }
  if (s.controls_cert < CERT_KNOWN) return;
  // Known controls work back on the cards: a first-round value with two or more cards means the
  // ace; without the ace, in a suit that may be empty, it means a void; a second-round value with
  // no ace means the king.
  if (s.controls >= 20 && a >= 20 && s.min_len >= 20) s.card_prob[12] = 100;
  else if (s.controls >= 20 && a <= 4 && s.min_len == 0 && s.controls_cert >= s.len_cert) {
    s.max_len = 0;
    s.max_len_stamp = (int16_t)stamp;
    s.exp_len = 0;
  } else if (s.controls >= 10 && s.controls < 20 && k >= 20 && a <= 4 && s.min_len >= 20) {
    s.card_prob[11] = 100;
  }
}

bool is_opponents_suit(int G, int H) {
  return ((G >= 40 || H >= 40) && (G >= 50 || H >= 50 || G + H >= 70)) || H > 49;
}

// Works out in hundredths of a point what shape, fit and the split of strength add to R's dyn
// points in a strain, 4 being notrump. It reads the four hands without changing them;
// model_total_points adds the result to dyn_points_fine.
int adjust(int strain, const player_know& R, const player_know& P, const player_know& RH,
           const player_know& LH) {
  int a = 0, t = 0, b = 0, c = 0, o = 0, h, l;
  bool suit = strain < 4;
  if (suit) {
    const suit_know &rs = R.suits[strain], &ps = P.suits[strain];
    a = rs.exp_len;
    t = ps.exp_len;
    b = a + t - ((t < a && ps.min_len == 0) ? 5 : 0);
    // Too few trumps together: only the shortage counts, so 60 gives -200, two points off.
    if (b <= 64) return 10 * b - 800;
    if (b >= 91) b = imin(90 + (b - 90) / 2, 95);
    int w = rs.suit_dyn_points, W = ps.suit_dyn_points;
    int C0 = w + 4 * b + W - abs(RH.suits[strain].exp_len - LH.suits[strain].exp_len) / 2 - 380;
    // The three forms meet at their borders: at 20 both the second and the third take off 20, so
    // the value has no jump there.
    c = a >= 40 ? C0 : a >= 20 ? C0 - (40 - a) : C0 + 3 * a - 80;
    // o weighs ruffing values in side suits. The hand with the longer trumps gets less than the
    // shorter one: with 45 and 35 together 80, it is 6 against 9.
    if (a < 16) {
      o = 5;
    } else if (t < a) {
      o = t + 10 < a ? 5 : (b - 20) / 10;
      if (a >= 55) o = imax(o, (a + 5) / 10);
    } else {
      o = (b - 20) / 6 - (b < 88 ? 1 : 0) + ((b < 77 && a <= 25) ? 1 : 0);
    }
    int D = (120 - w - W) / 4;
    h = imax(0, a - D) + (1 - w + R.dyn_points) / 3;
    l = imax(0, t - D) + (1 - W + P.dyn_points) / 3;
  } else {
    h = (1 + R.dyn_points) / 3;
    l = (1 + P.dyn_points) / 3;
  }
  // Strength split evenly works better than the same strength in one hand: h and l of 30 each add
  // 10, 50 and 10 take off 30.
  int result = (2 * imin(h, l) - abs(h - l) - 40) / 2 + c;
  int deduct = 0, points_total = 0, d_total = 0, ctrl_total = 0;
  for (int x = 3; x >= 0; x--) {
    if (suit && x == strain && a < 40) continue;
    const suit_know &rx = R.suits[x], &px = P.suits[x];
    int C = rx.exp_len, D = px.exp_len, E = px.min_len, F = rx.suit_dyn_points, Q = px.suit_dyn_points;
    int G = RH.suits[x].exp_len, H = LH.suits[x].exp_len;
    bool opp = is_opponents_suit(G, H);
    int d = 0;
    if (!(C > 25 || C > D)) {
      if (o <= 0) {
        d = E < 40 ? 50 - 2 * C : E > 49 ? 2 * C - 40 : 0;
      } else {
        int J = E > 49 ? 10 : E > 39 ? 9 : E > 29 ? 7 : 5;
        int oo = (C < 11 && opp) ? o + 1 : o;
        // The value of shortness grows with o and with each card below three, then loses what
        // partner's and R's own honours in the suit waste. Without trumps, or below zero, it
        // counts nothing.
        int K = (oo * (30 - C) * (105 - F - Q * J / 10) + 30) / 60 -
                (imin(150 - 5 * C, 100) * ((J * px.winner_share[1] + 5) / 10 + rx.winner_share[1]) * 200 + 5000) /
                    10000;
        if (C <= 19)
          K -= (((J * px.winner_share[0] + 5) / 10 + rx.winner_share[0]) * (100 - 5 * C) * 380 + 5000) / 10000;
        d = a > 0 ? imax(K, 0) : 0;
      }
    }
    if (C >= 26 && C <= 35 && C + D <= 74) d = simpler ? -5 : -10;
    if (C >= 40 && C >= D) {
      int fac = E > 39 ? 8 : E > 29 ? 7 : E > 19 ? 6 : 5;
      int w0 = (fac * (px.card_prob[12] + px.winner_share[0] + px.winner_share[1]) + 5) / 10;
      int v = w0 + rx.card_prob[12] + rx.winner_share[0] + rx.winner_share[1];
      int f = C < 70 ? 35 : C < 80 ? 33 : C < 90 ? 30 : C < 100 ? 25 : 20;
      int g1 = G <= 49 ? imin(G + 5, 50) : G, h1 = H <= 49 ? imin(H + 5, 50) : H;
      int k = imax(g1, h1);
      int v2 = v + rx.card_prob[9] / 3 + rx.card_prob[8] / 6 + rx.card_prob[7] / 10;
      int M = imin(v + 10 * C - 300, 10 * C - 10 * imax(k, f) + v2 + (v2 + 5) / 10);
      int V = imax(M, v2);
      if (C < 50) {
        d = ((C - 38) * V + 30) / (simpler ? 80 : 50);
        if (D == 0) d /= 2;
      } else {
        if (suit && x != strain && 5 * (b + C) > 650) {
          int first = 5 * (b + C) - 650, second = (10 * C - V) / 2;
          V += second < 2 * first ? second : first;
        }
        d = 10 * C - 390 - (10 * C + 480 - 2 * V) / (simpler ? 14 : 12);
        if (D == 0) d /= 2;
        if (suit && C >= 66) d -= 10 * C - 650;
      }
    }
    // With equal lengths partner's own calculation counts the suit as well, so each side takes
    // half.
    if (C == D) d /= 2;
    result += d;
    bool side = !suit || x != strain;
    if (suit && x != strain) {
      int rak = rx.card_prob[12] + rx.card_prob[11];
      bool p_ctrl = px.controls_cert + 5 >= 120;
      // Three or more cards without ace or king cost 20 unless partner's ace or known control
      // covers the suit, and 10 when partner's length, shortness or king softens the loss.
      if (C >= 30 && rak <= 4 && D >= 6 && px.card_prob[12] <= 89 && !(p_ctrl && px.controls > 19))
        deduct += (E > 39 || D < 16 || px.card_prob[11] > 89 || (p_ctrl && px.controls >= 15)) ? 10 : 20;
      if (C >= 30 && opp && rx.card_prob[12] < 90) deduct += 10;
      if (C <= 40 && E <= 20) {
        if (rx.card_prob[9] > 89) deduct += 10;
        if (rx.card_prob[10] >= 90 && rak < 5) deduct += 10;
      }
    }
    if (side) {
      points_total += F;
      d_total += d;
      int e = 0;
      if (a >= 20 && C <= 20) {
        e = 200 - 10 * C;
        if (D >= 40 && E >= 30) e /= 2;
      }
      ctrl_total += imax(54 * rx.card_prob[12] / 25 + rx.winner_share[0], e);
    }
  }
  result -= deduct;
  if (suit) {
    if (b >= 78 && a >= 29) result = imax(result, imax((R.nt_sum - R.dyn_points) * 10, -10) + 5 * b - 400);
    if (R.aces_cert == CERT_EXACT && R.kings_cert == CERT_EXACT)
      result += ctrl_total / 3 - points_total - (c + d_total - deduct + 5) / 10;
  }
  return result;
}

void model_total_points(player_know* block, int r) {
  player_know& R = block[r];
  const player_know& P = block[(r + 2) & 3];
  const player_know& RH = block[(r + 3) & 3];
  const player_know& LH = block[(r + 1) & 3];
  int g = R.dyn_points_fine;
  R.nt_sum = (int16_t)((g + 5 + adjust(4, R, P, RH, LH)) / 10);
  for (int s = 3; s >= 0; s--) {
    suit_know& sk = R.suits[s];
    int v = (adjust(s, R, P, RH, LH) + g + 5) / 10;
    if (sk.range_min <= sk.range_max) v = clampi(v, sk.range_min, sk.range_max);
    sk.total_points = (int16_t)v;
    sk.partner_min_len = P.suits[s].min_len;
    sk.partner_exp_len = P.suits[s].exp_len;
  }
  int f = 0;
  if (R.total_set) {
    int strain = R.total_strain & 7;
    int16_t* stated = strain >= 4 ? &R.nt_sum : &R.suits[strain].total_points;
    int m = *stated;
    f = R.total_cert >= CERT_GUESS ? R.total_points - m : 0;
    // The more certain of stated total and model wins. A stated total moves the dyn points by only
    // part of f, half in notrump and three tenths in a suit: f 20 in notrump adds 100 hundredths,
    // one point. In the other direction the stated total is overwritten.
    if (R.dyn_cert < R.total_cert) {
      R.dyn_cert = (byte)(R.total_cert - 1);
      R.dyn_points_fine = (int16_t)(R.dyn_points_fine + (strain >= 4 ? 5 : 3) * f);
      R.dyn_points = (int16_t)((R.dyn_points_fine + 5) / 10);
      *stated = R.total_points;
    } else if (R.total_cert < R.dyn_cert) {
      R.total_cert = (byte)(R.dyn_cert - 1);
      R.total_points = (int16_t)m;
    }
  }
  if (R.points_cert == CERT_EXACT || R.dyn_cert == CERT_EXACT) {
    R.min_points = R.max_points = R.dyn_points;
  } else {
    repair_range(R.min_points, R.max_points);
    int16_t before = R.dyn_points;
    clamp_into(R.dyn_points, R.min_points, R.max_points, R.dyn_cert);
    // dyn_points_fine holds the same value ten times finer and must follow a clamp; without one
    // its finer digits are kept.
    if (R.dyn_points != before) R.dyn_points_fine = (int16_t)(10 * R.dyn_points);
  }
  repair_range(R.total_min, R.total_max);
  R.points = (int16_t)clampi(R.points, R.min_points - 10, R.max_points + 10);
  dev += imax(0, abs(R.points - R.dyn_points) - 10) + abs(f);
  if (R.points_cert < R.dyn_cert && R.dyn_cert >= CERT_KNOWN) {
    R.points = R.dyn_points;
    R.points_cert = R.dyn_cert;
  }
}

// Ace or king count against the four probabilities of that rank.
void fit_count(player_know& R, int rank, byte& cert, const honour_response& answer) {
  // With all four cards settled the count is exact. A known count is imposed on the open cards: 20
  // against 100, 40, 20 and 0 lacks 40 percent, so the two open ones get 20 each and end at 60 and
  // 40.
  int e = 0, o = 0;
  for (const suit_know& s : R.suits) {
    int x = s.card_prob[rank];
    o += x;
    if (x > 5 && x < 95) e++;
  }
  byte& value = rank == 12 ? R.aces : R.kings;
  if (e == 0) {
    value = (byte)((o + 5) / 10);
    cert = CERT_EXACT;
  } else if (cert < CERT_KNOWN) {
    value = (byte)((o + 5) / 10);
    cert = CERT_GUESS;
  } else {
    int w = (value * 10 - o) / e;
    int floor = answer.count != 0 ? 5 : 0;
    for (suit_know& s : R.suits) {
      int x = s.card_prob[rank];
      if (x <= 5 || x >= 95) continue;
      int v = imin(x + w, 100);
      if (v <= 4) v = imax(v, floor);
      s.card_prob[rank] = (byte)v;
      dev += abs(w) / 4;
    }
  }
}

void model_aces_kings(player_know& R) {
  fit_count(R, 12, R.aces_cert, R.ace_response);
  fit_count(R, 11, R.kings_cert, R.king_response);
  int L = 0;
  bool uncertain = false;
  for (const suit_know& s : R.suits) {
    L += s.card_prob[11] + 2 * s.card_prob[12];
    for (int r = 11; r <= 12; r++)
      if (s.card_prob[r] != 0 && s.card_prob[r] != 100) uncertain = true;
  }
  int C = R.controls_min;
  if (calc_mode && R.points_cert == CERT_EXACT) {
    R.controls_min = R.controls_max = (byte)clampi((L + 5) / 10, 0, 255);
  } else if (C >= 10 && C + 10 >= R.controls_max && uncertain && L > 9) {
    // Narrow control limits scale the cards: C 40 against L 320 gives 125 percent, and a card at
    // 60 becomes 75.
    int ratio = C * 1000 / L;
    for (suit_know& s : R.suits)
      for (int r = 11; r <= 12; r++)
        if (s.card_prob[r] > 5) s.card_prob[r] = (byte)imin((s.card_prob[r] * ratio + 50) / 100, 100);
  }
  for (int si = 3; si >= 0; si--) {
    suit_know& s = R.suits[si];
    // An ace or king that is nearly sure means at least one card; the first suit found, from the
    // highest index down, ends the search.
    if ((s.card_prob[12] > 94 || s.card_prob[11] > 94) && s.min_len == 0 && s.max_len > 9) {
      s.min_len = 10;
      s.min_len_stamp = (int16_t)stamp;
      if (s.exp_len < 10) s.exp_len = 10;
      break;
    }
  }
  if (R.alt_value[0] != 0) {
    int found = -1, n = 0;
    for (int si = 0; si < 4; si++)
      if (R.suits[si].min_len <= 9 && R.suits[si].exp_len < 40) {
        found = si;
        n++;
      }
    // When exactly one suit can still be short, the shortness is placed there: length 0 to 10,
    // expected 0.
    if (n == 1 && R.suits[found].max_len >= 11 && R.suits[found].len_cert < CERT_EXACT) {
      suit_know& s = R.suits[found];
      s.min_len = s.exp_len = 0;
      s.max_len = 10;
      s.min_len_stamp = s.max_len_stamp = s.exp_len_stamp = (int16_t)stamp;
    }
  }
}

// Narrows four ranges whose values must add up to total. If the other three can reach 90 of 130 at
// most, this one needs at least 40. The sums come from the old limits, so the order of the entries
// does not matter, and limits that move get the current stamp.
void balance_ranges(int total, int16_t* lo[4], int16_t* hi[4], int16_t* lo_stamp[4], int16_t* hi_stamp[4]) {
  int old_lo[4], old_hi[4], sum_lo = 0, sum_hi = 0;
  for (int i = 0; i < 4; i++) {
    old_lo[i] = *lo[i];
    old_hi[i] = *hi[i];
    sum_lo += old_lo[i];
    sum_hi += old_hi[i];
  }
  for (int i = 0; i < 4; i++) {
    if (old_lo[i] == old_hi[i]) continue;
    int other_hi = sum_hi - old_hi[i], other_lo = sum_lo - old_lo[i];
    int new_lo = old_lo[i];
    if (old_lo[i] + other_hi < total) {
      new_lo = imin(old_hi[i], total - other_hi);
      if (new_lo != *lo[i]) {
        *lo[i] = (int16_t)new_lo;
        *lo_stamp[i] = (int16_t)stamp;
      }
    }
    if (total < old_hi[i] + other_lo) {
      int new_hi = imax(new_lo, total - other_lo);
      if (new_hi != *hi[i]) {
        *hi[i] = (int16_t)new_hi;
        *hi_stamp[i] = (int16_t)stamp;
      }
    }
  }
}

// Spreads the difference to the total over the least certain values.
int balance_sum(int total, int kind, int16_t* v[4], byte* c[4], bool best, const bool weak[4]) {
  // D is what is missing from the total, negative when there is too much. The return value is the
  // size of this difference before the correction, which callers add to dev.
  int D = total;
  for (int i = 0; i < 4; i++) D -= *v[i];
  if (abs(D) <= 2) return abs(D);
  int m = 255, u = -1, C = 0;
  for (int i = 0; i < 4; i++) {
    int ci = imin(*c[i], CERT_EXACT);
    m = imin(m, ci);
    if (ci < CERT_EXACT) {
      u = imax(u, ci);
      C++;
    }
  }
  if (u < 0) u = m;
  // Only values with a certainty below E give way. Normally that leaves out the most certain open
  // value; when all open ones are equal, or just two are open, they take part together.
  int E = u == m ? u + 1 : u;
  if (C == 2 && E < CERT_EXACT) E++;
  bool share[4];
  for (int i = 0; i < 4; i++) share[i] = true;
  auto higher_grade = [&](int ci) { return (m < 80 && ci >= 80) || (m < 120 && ci >= 120); };
  if (C > 2) {
    for (int i = 0; i < 4; i++) {
      int ci = imin(*c[i], CERT_EXACT), vi = *v[i];
      if (!higher_grade(ci)) continue;
      // Spares better established values that the shift would drag back toward the average: a
      // length above 39 is not cut and one up to 15 not raised.
      if (kind == 1 || kind == 2) {
        if (best && ci == E && (ci >= 120 || (m < 80 && ci >= 80)) &&
            ((D > 0 && vi >= 30 && vi <= 59) || (D < 0 && vi >= 5 && vi <= 16))) {
          E = ci + 8;
          continue;
        }
        if ((D < 0 && vi > 39) || (D > 0 && vi <= 15)) share[i] = false;
      } else if (kind == 4) {
        if ((weak && weak[i]) || D < 0) share[i] = false;
      }
    }
  }
  if (best && C == 2 && (kind == 1 || kind == 2)) {
    int lo = -1, hi = -1;
    for (int i = 0; i < 4; i++) {
      if (*c[i] >= CERT_EXACT) continue;
      if (lo < 0) lo = i;
      else hi = i;
    }
    if (hi >= 0 && *c[hi] < *c[lo]) {
      int t = lo;
      lo = hi;
      hi = t;
    }
    // Two open values on either side of grade 80: the weaker one absorbs a surplus alone if the
    // other is long. A shortage is split; with 30 missing and the firmer at 45 it gets 10 and the
    // weaker 20.
    if (hi >= 0 && *c[lo] < 80 && *c[hi] >= 80) {
      bool spread = false;
      if (D < 0 && *v[hi] > 39) {
        *v[lo] = (int16_t)imax(0, *v[lo] + D);
        spread = true;
      } else if (D > 0 && *v[hi] > 29) {
        int P = (imax(0, 65 - *v[hi]) * D * 5 + 150) / 300;
        *v[hi] = (int16_t)(*v[hi] + P);
        *v[lo] = (int16_t)(*v[lo] + D - P);
        spread = true;
      }
      if (spread) {
        grade_raise(*c[lo]);
        grade_raise(*c[hi]);
        return abs(D);
      }
    }
  }
  int H = (kind == 1 || kind == 3) ? 3 : 2;
  int I = 0, Ks = 0, L = 0;
  for (int i = 0; i < 4; i++) {
    if (!share[i] || *c[i] >= E) continue;
    if (*c[i] == m) {
      I += H;
      Ks += *v[i];
      L++;
    } else {
      I += 1;
    }
  }
  if (I == 0) return abs(D);
  int half = D < 0 ? -I / 2 : I / 2;
  for (int i = 0; i < 4; i++) {
    if (!share[i] || *c[i] >= E) continue;
    int delta;
    if (*c[i] != m) {
      delta = (half + (*c[i] + 4 < E ? D : D / 2)) / I;
    } else if ((kind == 1 || kind == 2) && Ks > 19 && L > 1) {
      // The least certain lengths share in proportion to their size: under kind 1, 30 and 10 with
      // 12 missing get 6 and 2, and the rest is left for a later pass.
      int halfk = D < 0 ? -I * Ks / 2 : I * Ks / 2;
      delta = (halfk + *v[i] * 2 * D * L) / (I * Ks);
    } else {
      delta = (half + 2 * D) / I;
    }
    *v[i] = (int16_t)imax(0, *v[i] + delta);
    grade_raise(*c[i]);
  }
  return abs(D);
}

void replace_suit_points(player_know& R) {
  for (int si = 3; si >= 0; si--) {
    suit_know& s = R.suits[si];
    int d = abs(s.suit_points - s.suit_dyn_points);
    if (d > 5) dev += d - 5;
    if ((s.dyn_cert > s.points_cert && s.dyn_cert >= CERT_KNOWN) || R.dyn_cert >= CERT_KNOWN) {
      s.suit_points = s.suit_dyn_points;
      s.points_cert = s.dyn_cert;
    }
  }
}

void fix_lengths(suit_know& s) {
  if (s.len_cert == CERT_EXACT) {
    s.min_len = s.max_len = s.exp_len;
  } else {
    repair_range(s.min_len, s.max_len);
    clamp_into(s.exp_len, s.min_len, s.max_len, s.len_cert);
  }
}

// Settles one seat: lengths to thirteen cards first, since the totals per strain are computed from
// them, then points, aces and kings. The pointer arrays refer into block, so the balancing helpers
// write the fields directly.
void balance_player(player_know* block, int r) {
  player_know& R = block[r];
  int16_t *lo[4], *hi[4], *ls[4], *hs[4], *v[4];
  byte* c[4];
  for (int s = 0; s < 4; s++) {
    lo[s] = &R.suits[s].min_len;
    hi[s] = &R.suits[s].max_len;
    ls[s] = &R.suits[s].min_len_stamp;
    hs[s] = &R.suits[s].max_len_stamp;
  }
  balance_ranges(130, lo, hi, ls, hs);
  for (int s = 0; s < 4; s++) {
    fix_lengths(R.suits[s]);
    v[s] = &R.suits[s].exp_len;
    c[s] = &R.suits[s].len_cert;
  }
  dev += balance_sum(130, 1, v, c, calc_kind == 1, nullptr);
  model_total_points(block, r);
  model_player_points(R);
  model_aces_kings(R);
  replace_suit_points(R);
}

bool weak_with_long_suit(const player_know& R) {
  if (R.dyn_cert <= 79 || R.dyn_points > 99) return false;
  for (const suit_know& s : R.suits)
    if (s.len_cert > 79 && s.min_len > 49 && s.exp_len > 59) return true;
  return false;
}

// Settles the table: thirteen cards per suit over the four seats, forty points in all and ten
// honour points per suit. This can upset the sums inside a single hand again, so update_know_hands
// alternates it with balance_player until dev is small.
void balance_table(player_know* block) {
  const int order[4] = {view, (view + 1) & 3, (view + 2) & 3, (view + 3) & 3};
  bool best = calc_kind == 1;
  int16_t *lo[4], *hi[4], *ls[4], *hs[4], *v[4];
  byte* c[4];
  for (int s = 3; s >= 0; s--) {
    for (int i = 0; i < 4; i++) {
      suit_know& sk = block[order[i]].suits[s];
      lo[i] = &sk.min_len;
      hi[i] = &sk.max_len;
      ls[i] = &sk.min_len_stamp;
      hs[i] = &sk.max_len_stamp;
      v[i] = &sk.exp_len;
      c[i] = &sk.len_cert;
    }
    balance_ranges(130, lo, hi, ls, hs);
    dev += balance_sum(130, 2, v, c, best, nullptr);
  }
  bool weak[4];
  for (int i = 0; i < 4; i++) {
    player_know& R = block[order[i]];
    lo[i] = &R.min_points;
    hi[i] = &R.max_points;
    ls[i] = &R.min_points_stamp;
    hs[i] = &R.max_points_stamp;
    v[i] = &R.points;
    c[i] = &R.points_cert;
    weak[i] = weak_with_long_suit(R);
  }
  balance_ranges(400, lo, hi, ls, hs);
  dev += balance_sum(400, 4, v, c, best, weak);
  for (int s = 3; s >= 0; s--) {
    int m = 0, h = 0, sum = 0, n = 0;
    int old[4];
    for (int i = 0; i < 4; i++) {
      const player_know& R = block[order[i]];
      old[i] = R.suits[s].suit_points;
      if (R.suits[s].points_cert == CERT_EXACT) continue;
      m += R.points;
      h += R.suits[s].exp_len;
      sum += R.suits[s].suit_points;
      n++;
    }
    // A zero sum could not divide and tiny ones would make unreliable shares; a single open seat
    // has nobody to share with.
    if (m > 10 && h > 10 && n >= 2) {
      for (int i = 0; i < 4; i++) {
        player_know& R = block[order[i]];
        suit_know& sk = R.suits[s];
        if (sk.points_cert == CERT_EXACT) continue;
        int Ls = (sk.exp_len * 100 + h / 2) / h;
        int Ps = (R.points * 100 + m / 2) / m;
        if (Ps < Ls && sk.exp_len >= 50 && sk.min_len >= 40) {
          int e = imin(sk.exp_len, 100);
          Ps = (Ls * e + (100 - e) * Ps + 50) / 100;
        }
        // The new share enters with a quarter when the suit points are known and with a third
        // otherwise.
        sk.suit_points = (int16_t)(sk.points_cert >= CERT_KNOWN ? (Ps * sum + 200 + 300 * old[i]) / 400
                                                                 : (Ps * sum + 150 + 200 * old[i]) / 300);
      }
    }
    for (int i = 0; i < 4; i++) {
      v[i] = &block[order[i]].suits[s].suit_points;
      c[i] = &block[order[i]].suits[s].points_cert;
    }
    dev += balance_sum(100, 3, v, c, false, nullptr);
  }
  for (int rank = 12; rank >= 11; rank--) {
    int known = 0;
    for (int i = 0; i < 4; i++) {
      const player_know& R = block[i];
      if ((rank == 12 ? R.aces_cert : R.kings_cert) >= CERT_KNOWN) known += rank == 12 ? R.aces : R.kings;
    }
    // Once all four cards of the rank are placed in known hands, the remaining seats get 0 as a
    // known count.
    if (known < 40) continue;
    for (int i = 0; i < 4; i++) {
      player_know& R = block[i];
      byte& cert = rank == 12 ? R.aces_cert : R.kings_cert;
      if (cert >= CERT_KNOWN) continue;
      (rank == 12 ? R.aces : R.kings) = 0;
      cert = CERT_KNOWN;
    }
  }
}

void model_suits_of(player_know& R) {
  for (int s = 3; s >= 0; s--) model_suit_cards(R.suits[s]);
}

}  // namespace

int get_model_deviation() { return dev; }

// Runs without begin_model, so simpler has the value of the last calculation.
int strain_adjustment(int strain, const player_know* block, int r) {
  r &= 3;
  return adjust(strain, block[r], block[(r + 2) & 3], block[(r + 3) & 3], block[(r + 1) & 3]);
}

void calc_know_hands(player_know* block, int kind, int seat) {
  begin_model(true, 2);
  // Kind 4 with a seat refreshes just that hand and fixes its point range and the viewpoint's;
  // with a seat above 3 the modelling is skipped and the table is only balanced.
  if (kind == 4 && seat < 4) {
    player_know& R = block[seat];
    model_suits_of(R);
    model_player_points(R);
    R.min_points = R.max_points = R.points;
    block[view].min_points = block[view].max_points = block[view].points;
    return;
  }
  if (kind == 4) {
    calc_kind = 1;
    balance_table(block);
    return;
  }
  for (int i = 0; i < 4; i++) model_suits_of(block[seat_at(i)]);
  // Needs the card probabilities and lengths of all four seats, so the loop above must be
  // complete.
  model_honour_values(block);
  for (int i = 0; i < 4; i++) {
    int r = seat_at(i);
    player_know& R = block[r];
    for (int s = 3; s >= 0; s--) model_suit_controls(R.suits[s]);
    replace_suit_points(R);
    model_player_points(R);
    model_total_points(block, r);
    model_aces_kings(R);
  }
  balance_table(block);
}

// Kind 3 is the short form, up to five rounds between one seat and the table. Other kinds first
// carry settled honours to the other hands, then balance, then rebuild the card probabilities from
// the lengths and points; this runs a second time only if a deviation of 13 or more is left.
void update_know_hands(player_know* block, int kind, int seat) {
  begin_model(false, kind == 3 ? 1 : kind);
  seat &= 3;
  if (kind == 3) {
    for (int pass = 0; pass < 5; pass++) {
      dev = 0;
      balance_player(block, seat);
      balance_table(block);
      if (dev < 20) break;
    }
    return;
  }
  int previous = -1;
  for (int outer = 0; outer < 2; outer++) {
    if (outer == 1 && dev < 13) break;
    player_know& R = block[seat];
    for (int s = 0; s < 4; s++) {
      for (int rank = 9; rank <= 12; rank++) {
        int x = R.suits[s].card_prob[rank];
        if (x > 1 && x < 99) continue;
        if (x > 100) R.suits[s].card_prob[rank] = (byte)(x = 100);
        int sum = 0, open = 0;
        for (int q = 0; q < 4; q++) {
          int y = block[q].suits[s].card_prob[rank];
          sum += y;
          if (q != seat && y >= 2 && y <= 98) open++;
        }
        if (sum >= 80 && sum <= 120) continue;
        for (int q = 0; q < 4; q++) {
          if (q == seat) continue;
          byte& y = block[q].suits[s].card_prob[rank];
          if (y < 2 || y > 98) continue;
          // A held card is taken from the others. A missing one spreads the gap: with 30, 20 and
          // 10 elsewhere 40 percent are lacking, so each gets 13 and they become 43, 33 and 23.
          if (x >= 99) y = x == 99 ? 1 : 0;
          else if (open > 0) y = (byte)clampi(y + (100 - sum) / open, 0, 100);
        }
      }
    }
    dev = 0;
    balance_player(block, seat);
    for (int i = 0; i < 4; i++) {
      if (i >= 1 && dev < 7) break;
      if (i >= 2 && dev < 10) break;
      if (outer == 1 && dev == previous && i == (kind == 2 ? 2 : 3)) break;
      previous = dev;
      dev = 0;
      balance_table(block);
      for (int j = 0; j < 4; j++) balance_player(block, seat_at(j));
    }
    // From here dev collects what the rebuilt cards still contradict, and this is what the outer
    // loop tests.
    dev = 0;
    for (int j = 0; j < 4; j++) {
      player_know& P = block[seat_at(j)];
      for (int s = 3; s >= 0; s--) {
        model_suit_cards(P.suits[s]);
        model_suit_controls(P.suits[s]);
      }
    }
    model_honour_values(block);
    for (int j = 0; j < 4; j++) {
      int r = seat_at(j);
      model_total_points(block, r);
      model_player_points(block[r]);
      model_aces_kings(block[r]);
    }
  }
}
