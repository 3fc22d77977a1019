/*
 * Turns the knowledge records of the active viewpoint into estimates of tricks, losers, controls,
 * shape and cue-bids for one hand or a partnership. The per-suit functions weigh expected lengths,
 * card chances in percent and winner shares; the per-hand ones sum them over the four suits and
 * correct for trumps. Pair functions take player + 2 as partner and discount what is uncertain
 * about him. Nothing is stored here, so an answer holds only for the viewpoint and records in
 * force at the call.
 */
#include "bidding/know_estimates.h"

#include <cstdlib>

#include "bidding/know_blocks.h"
#include "bidding/know_queries.h"
#include "core/log.h"

namespace {

inline int imax(int a, int b) { return a > b ? a : b; }
inline int imin(int a, int b) { return a < b ? a : b; }

// Masking the seat lets callers pass player + 2 unwrapped: 3 + 2 = 5 becomes seat 1.
const player_know& best(int player) { return *get_view_record(player & 3, 0); }

int invalid_kind(int kind, int answer) {
  log_message(LOG_SYSERR, "invalid trickkind %d", kind);
  return answer;
}

// Opponents' expected length in a suit, as the break estimates count it.
int opponent_len(int len) { return len < 46 ? len + 5 : len < 50 ? 50 : len; }

// Partner's values shrink to four fifths while his strength certainty is below 80: 50 becomes 40.
int partner_share(int value, const player_know& partner) {
  return partner.dyn_cert > 79 ? value : value * 4 / 5;
}

// The limits matter to kinds 5 and 6 alone. pair_losers switches them off without a trump suit, so
// the final caps from controls and partner's shortness drop out.
int pair_suit_losers_with(int player, int kind, int suit, bool with_limits) {
  const player_know& P = best(player);
  const player_know& Q = best(player + 2);
  const suit_know& x = P.suits[suit];
  const suit_know& y = Q.suits[suit];
  if (kind == 1) {
    int g = x.exp_len, h = y.exp_len;
    // An uncertain length is pulled halfway towards three cards: 50 becomes 40, 10 becomes 20.
    if (y.len_cert <= 79) h = (h + 31) / 2;
    int l = imin(imin(y.max_len, h), g);
    int c = (x.card_prob[12] + partner_share(y.card_prob[12], Q)) / 10;
    int o = 20 - c - (x.winner_share[0] + y.winner_share[0] + 5) / 10;
    int r = o - (x.winner_share[1] + y.winner_share[1] + 5) / 10 + 10;
    // The shorter hand limits the rounds that can be lost, with fractions of a card interpolated.
    // For l = 25, r = 30 gives 25, while r = 25 gives (5 * 5 + 5) / 10 + 20 = 23.
    if (l < 30) {
      if (l > 20) r = imin(imin(l, r), ((r - 20) * (l - 20) + 5) / 10 + 20);
      else if (l <= 10) r = imin(imin(l, 10 - c), ((10 - c) * l + 5) / 10);
      else r = imin(imin(l, o), ((o - 10) * (l - 10) + 5) / 10 + 10);
    }
    return imax(0, imin(r, 30));
  }
  int threshold = 20, cert_test = 80;
  if (kind == 6) {
    // Kind 6 gives the side the benefit of the doubt: unless partner's controls certainty reaches
    // 120, an ace chance above 5, or a possible void with under three expected cards, already
    // means no loser.
    if (x.card_prob[12] > 94) return 0;
    if (y.controls_cert < 120 && (y.card_prob[12] > 5 || (y.min_len <= 9 && y.exp_len < 30))) return 0;
    if (x.card_prob[12] + y.card_prob[12] >= 90) return 0;
    threshold = 15;
  } else if (kind != 5) {
    return invalid_kind(kind, 30);
  }
  int sum = x.card_prob[12] + y.card_prob[12];
  if (sum >= 90) return 0;
  int f;
  if (sum >= 80) f = 5;
  else if (sum >= 70 || (x.card_prob[11] == 100 && x.exp_len >= 20) || (y.controls > 9 && y.card_prob[12] + y.card_prob[11] > 99))
    f = 10;
  else f = 20;
  int e = x.controls >= 20 ? 0 : x.controls > 9 ? 10 : 20;
  if (!with_limits) return f;
  // Sure controls of partner replace his length as a cap. Without them his expected length limits
  // the losers, so a singleton leaves at most 10.
  if (y.controls_cert >= cert_test) {
    int p = y.controls >= threshold ? 0 : y.controls >= 10 ? 10 : imin(e, 20);
    return imin(imin(f, p), e);
  }
  return imin(imin(f, y.exp_len), e);
}

// Scans from suit 3 down and replaces only on a strictly greater length, so ties go to the higher
// suit. shortest_of runs upwards, so its ties go to the lower one.
int longest_of(const player_know& r, int skip) {
  int found = -1, len = -1;
  for (int s = 3; s >= 0; s--) {
    if (s == skip) continue;
    int l = r.suits[s].exp_len;
    if (s == 3 && l < 0) l = 0;
    if (l > len) {
      len = l;
      found = s;
    }
  }
  return found;
}

int shortest_of(const player_know& r, int skip) {
  int found = -1, len = 1000;
  for (int s = 0; s < 4; s++) {
    if (s == skip) continue;
    int l = r.suits[s].exp_len;
    if (s == 3 && l > 130) l = 130;
    if (l < len) {
      len = l;
      found = s;
    }
  }
  return found;
}

}  // namespace

int suit_tricks(int player, int kind, int suit) {
  if (suit < 0 || suit > 3) return 0;
  const suit_know& s = best(player).suits[suit];
  const byte* p = s.card_prob;
  int L = s.exp_len, A = p[12], K = p[11], Q = p[10], J = p[9], T = p[8], N = p[7];
  int T2 = s.winner_share[0], T3 = s.winner_share[1];
  if (kind == 2) {
    int c = (A + T2 + 5) / 10;
    // The third-round share loses weight as the suit grows, and from seven cards the second round
    // counts half. Three cards with an ace chance of 100 and shares of 60 and 40 give 16 + 48 / 16
    // = 19.
    if (L <= 30) return c + (T3 + 8) / 16;
    if (L <= 40) return c + (T3 + 12) / 24;
    if (L <= 50) return c + (T3 + 20) / 40;
    if (L >= 80) return (A + 5) / 10;
    if (L >= 70) return (A + 5 + T2 / 2) / 10;
    return c;
  }
  if (kind == 3) {
    // Counts top cards downwards while each is above 70 and their summed doubt stays below 60.
    // Chances of 100, 100, 80 and 75 leave a doubt of 45 and make a run of four, which brings in
    // the whole length; six cards need a run of three.
    int run = 0, missing = 0;
    for (int rank = 12; rank >= 8; rank--) {
      if (p[rank] <= 70 || missing + 100 - p[rank] >= 60) break;
      missing += 100 - p[rank];
      run++;
    }
    int d = run * 10;
    bool to_queen = run >= 3, to_jack = run >= 4;
    return L >= 60 ? (to_queen ? L : d) : (to_jack ? L : d);
  }
  if (kind != 1 && kind != 4) return invalid_kind(kind, 0);
  int base = (A + T2 + T3 + 5) / 10;
  int f, g = 0;
  if (L <= 30) {
    f = A + K == 0 ? base - 1 : base;
  } else {
    // t is the opposing length to outlast: the longer opponent's holding, but at least a floor
    // that sinks from 35 to 20 as the own suit grows and leaves fewer cards outside.
    player_know* block;
    get_view_blocks(&block, nullptr);
    int rh = opponent_len(block[(player + 3) & 3].suits[suit].exp_len);
    int lh = opponent_len(block[(player + 1) & 3].suits[suit].exp_len);
    int t = L < 70 ? 35 : L < 80 ? 33 : L < 90 ? 30 : L < 100 ? 25 : 20;
    t = imax(t, imax(rh, lh));
    g = base;
    if (J >= 10) g += A + T2 + T3 + 5 > 49 ? 4 : 2;
    if (T >= 10) g += (J > 9 || g > 4) ? 2 : 1;
    if (N > 9) g += 1;
    // Length and honours beyond t become tricks. Five cards with ace chance and second share at
    // 100, no other honours and t = 35: base and g are 20, D = 50 + 20 + 2 - 35 = 37, below the
    // cap of 50 + 20 - 30 = 40.
    int D = L + g + (g + 5) / 10 - t;
    if (L == 40) D = imax(D + (A + K + Q + J + 50) / 100 - 5, g);
    f = imin(D, L + base - 30);
  }
  if (kind == 1 && L >= 40) {
    if (A >= 10 && K == 0) f -= 1 + (Q == 0 ? 1 : 0);
    if (A == 0 && K > 9 && Q == 0) f -= 1 + (J == 0 ? 1 : 0);
    if (Q > 9) f += (K > 9) + (J > 9);
    if (J >= 10 && T >= 10 && A + K < 150) f += 1;
  }
  if (kind == 4) {
    if (A > 9) f -= 2;
    if (L >= 20) {
      if (K >= 10) f += (A < 10 && L >= 50) ? 1 : (A >= 10 ? -1 : 0);
      f += (Q > 9) + (J > 9);
    }
    if (L >= 30) f += J > 9;
    if (L >= 30 && L < 40) f += T > 9;
    if (L >= 40) f += (J > 9 && g < 10) + (T > 9) + (N > 9);
  }
  f = imin(f, L);
  // Long suits keep a loss in reserve: without an ace chance five cards give at most 41; with one,
  // the shares must sum to 170 to reach the full length.
  if (L >= 40) f = imin(f, A != 0 ? L + (T2 + T3) / 10 - 17 : L - 9);
  return imax(f, 0);
}

int hand_tricks(int player, int kind, int strain) {
  int sum = 0;
  if (kind == 1 || kind == 3) {
    for (int s = 3; s >= 0; s--) sum += suit_tricks(player, kind, s);
    if (kind == 1 && strain >= 0 && strain <= 3)
      for (int s = 0; s < 4; s++) {
        const suit_know& k = best(player).suits[s];
        if (s != strain && k.exp_len <= 40 && k.card_prob[10] > 10) sum -= 1;
      }
    return sum;
  }
  if (kind != 2) return invalid_kind(kind, 0);
  for (int s = 3; s >= 0; s--) {
    // Without a trump suit each suit takes the better of quick tricks and a solid run. With one, a
    // side suit's run is left out, since its long cards can be ruffed.
    if (strain == 4 || strain < 0 || strain > 4) sum += imax(suit_tricks(player, 2, s), suit_tricks(player, 3, s));
    else sum += suit_tricks(player, s == strain ? 4 : 2, s);
  }
  return sum;
}

int pair_suit_tricks(int player, int kind, int suit) {
  if (suit < 0 || suit > 3) return 0;
  const player_know& P = best(player);
  const player_know& Pa = best(player + 2);
  player_know* block;
  get_view_blocks(&block, nullptr);
  const suit_know& x = P.suits[suit];
  const suit_know& y = Pa.suits[suit];
  int e = x.exp_len, f = y.exp_len;
  int Rh = block[(player + 3) & 3].suits[suit].exp_len, Lh = block[(player + 1) & 3].suits[suit].exp_len;
  int h = 0;
  // h measures an uneven break. With 80 held together 50 are outside; a right-hand length of 35
  // gives a difference of 20 and h = 3, an even 25 gives 0.
  if (e + f >= 70) h = (abs(130 - e - f - 2 * Rh) + 4) / 8;
  int l, fh;
  // An uncertain length becomes a cautious l and a generous fh: 40 expected in a range of 30 to 60
  // gives 35 and 45.
  if (y.len_cert <= 79) {
    l = imax(y.min_len, f + 5 * (y.min_len > 0) - 10);
    fh = imin(y.max_len, f + 5 + 5 * (y.exp_len + 20 < y.max_len));
  } else {
    l = fh = f;
  }
  if (e == 10) l -= 5;
  if (e == 0) l -= 10;
  int t = imax(l, e);
  bool fit = l + e >= 80;
  const byte *xp = x.card_prob, *yp = y.card_prob;
  int r = 0;
  if (kind == 2) {
    int u = yp[12], v = y.winner_share[0];
    int w = Pa.dyn_cert > 79 ? 5 : y.min_len >= 30 ? 4 : 3;
    r = (xp[12] + (u + v) * w / 5 + x.winner_share[0] + 6) / 10;
    int o = e + fh;
    if (o <= 80) {
      int B = o > 60 ? 2 * o - 100 : 20;
      r += (x.winner_share[1] + B / 2 + y.winner_share[1]) / B;
    } else if (o >= 85) {
      // k estimates how many rounds get through. Nine joint cards with 20 at both opponents give k
      // = 15: the first round counts in full, the second half, so an own ace chance and second
      // share of 100 make 5 + 10 = 15.
      int k = imin(imin(Rh, Lh), (130 - e - fh) / 2 - 5);
      if (k <= 10) r = (k * (5 * xp[12] + w * u) + 250) / 500;
      else r = ((k - 10) * (w * v + 5 * x.winner_share[0]) + 250) / 500 + (xp[12] + w * u / 5 + 6) / 10;
    }
  } else if (kind == 3) {
    int sums[13];
    for (int rank = 0; rank < 13; rank++) sums[rank] = xp[rank] + yp[rank];
    if (sums[12] < 75) return 0;
    int run = 0, missing = 0;
    for (int rank = 12; rank >= 9; rank--) {
      if (sums[rank] < 75 || missing + imax(0, 100 - sums[rank]) >= 50) break;
      missing += imax(0, 100 - sums[rank]);
      run++;
    }
    // Rank 12 passed the 75 test above, so the run is at least one and the last branch means four.
    // Ace and king bring in the longer hand with nine joint cards but only 20 with eight.
    if (run == 1) r = 10;
    else if (run == 2) r = l + e > 89 ? t : 20;
    else if (run == 3) r = fit ? t : t >= 60 ? t : 30;
    else r = t;
  } else if (kind == 1 || kind == 4) {
    r = (xp[12] + x.winner_share[0] + x.winner_share[1] +
         partner_share(yp[12] + y.winner_share[0] + y.winner_share[1], Pa)) /
        10;
    if (t >= 31) {
      if (t >= 35 && xp[9] > 9) r += 1;
      // Tricks from length: t = 50, r = 20 and an even break give D = 41, which replaces r when
      // higher.
      int D = t + r - h - 29;
      if (!fit && t <= 44) {
        bool low = false;
        for (int rank = 0; rank <= 6; rank++)
          if (xp[rank] > 9) low = true;
        D -= low ? 10 : xp[7] > 9 ? 5 : xp[8] > 9 ? 2 : 0;
      }
      if (r < 10) D += r - 10;
      r = imax(r, D);
    }
    if (kind == 4) {
      int P2 = e;
      int b = xp[12] > 9 ? -2 : 0;
      if (P2 >= 20 && xp[11] > 9) b = xp[12] <= 9 ? 0 : -3;
      // Lower honours gain with own trump length: at 50, ranks 9, 8 and 7 add 4, 3 and 2.
      if (xp[9] >= 10) b += (P2 - 5) / 10;
      if (P2 >= 30 && xp[8] >= 10) b += (P2 - 15) / 10;
      if (P2 >= 40 && xp[7] >= 10) b += (P2 - 25) / 10;
      r += b;
      if (!fit && t >= 45) {
        if (Rh >= 40 && Lh <= 30) r += (xp[9] > 9 ? -1 : -5) + (xp[8] > 9 ? 2 : 0);
        else r -= 5;
      }
    }
  } else {
    return invalid_kind(kind, 0);
  }
  return imax(r, 0);
}

int pair_tricks(int player, int kind, int strain) {
  if (strain > 4 || strain < 0) return 0;
  int sum = 0;
  if (kind == 1 || kind == 3) {
    for (int s = 3; s >= 0; s--) sum += pair_suit_tricks(player, kind, s);
    if (kind == 1 && strain <= 3) {
      const suit_know& x = best(player).suits[strain];
      const suit_know& y = best(player + 2).suits[strain];
      int e = x.exp_len, f = y.exp_len;
      // A second opinion from joint length and strength: lengths summing to 80 and totals of 120
      // each give g = 80 + 86 - 80 = 86, which lifts a sum of 70 to the mean, 78. A lack of eight
      // trumps is deducted only when g does not exceed the sum.
      int g = e + f + (x.total_points + y.total_points + 20) / 3 - 80;
      if (g > sum) sum = (g + sum) / 2;
      else if (e + f < 80) sum -= 80 - (e + f);
      if (e <= 19) sum -= (20 - e) / 2;
      // The ceiling is fourteen tricks less the losers, one more than a deal has, which leaves the
      // two estimates some slack.
      sum = imin(sum, 140 - pair_losers(player, 1, strain));
    }
    return sum;
  }
  if (kind != 2) return invalid_kind(kind, 0);
  for (int s = 3; s >= 0; s--) {
    if (strain == 4) sum += imax(pair_suit_tricks(player, 2, s), pair_suit_tricks(player, 3, s));
    else sum += pair_suit_tricks(player, s == strain ? 4 : 2, s);
  }
  if (strain < 4) {
    const player_know& P = best(player);
    sum += (P.aces - (P.points + 4) / 10 + 2) / 4;
  }
  return sum;
}

int hand_suit_losers(int player, int kind, int suit) {
  if (suit < 0 || suit > 3) return 30;
  const suit_know& s = best(player).suits[suit];
  int L = s.exp_len, A = s.card_prob[12];
  switch (kind) {
    case 1: {
      int c = (A + 5) / 10, d = (s.winner_share[0] + 5) / 10;
      int r = 30 - c - d - (s.winner_share[1] + 5) / 10;
      // A short suit cannot lose more rounds than it has cards, so the branches below also ignore
      // winner shares for rounds it does not reach.
      if (L >= 30) return imax(0, imin(r, 30));
      if (L <= 10) return imax(0, imin(L, 10 - c));
      if (L <= 20) return imax(0, imin(L, 20 - c - d));
      return imax(0, imin(L, r));
    }
    case 3: {
      int e = s.controls >= 20 ? 0 : s.controls > 9 ? 10 : 30;
      int f = A > 70 ? 0 : s.card_prob[11] > 70 ? 10 : s.card_prob[10] > 70 ? 20 : 30;
      return imax(0, imin(imin(L, f), e));
    }
    case 5:
      if (s.controls_cert > 79) return s.controls >= 20 ? 0 : s.controls > 9 ? 10 : 30;
      return 30;
    default: return invalid_kind(kind, 30);
  }
}

int hand_losers(int player, int kind, bool count) {
  (void)count;
  if (kind != 1 && kind != 3) return invalid_kind(kind, 100);
  int sum = 0;
  for (int s = 0; s < 4; s++) sum += hand_suit_losers(player, kind, s);
  return sum;
}

int pair_suit_losers(int player, int kind, int suit) {
  if (suit < 0 || suit > 3) return 30;
  if (kind == 4) return suit_losers(&best(player).suits[suit], &best(player + 2).suits[suit], nullptr);
  if (kind != 1 && kind != 5 && kind != 6) return invalid_kind(kind, 30);
  return pair_suit_losers_with(player, kind, suit, true);
}

int pair_losers(int player, int kind, int trump) {
  const player_know& P = best(player);
  const player_know& Q = best(player + 2);
  bool three_aces = false;
  if (kind != 1) {
    // A total of 30 means three aces together. Partner's count gains a tenth when low for his
    // strength (10 with 130 points: 4200 < 4290) and loses one while uncertain.
    int aces = P.aces + Q.aces + (Q.aces * 420 < Q.dyn_points * 33 ? 1 : 0) - (Q.aces_cert < 80 ? 1 : 0);
    three_aces = aces > 29;
  }
  if (kind != 1 && kind != 5 && kind != 6) return invalid_kind(kind, 60);
  int d = 0, worst = 0, sum = 0;
  loser_cases cases{false, 0, 0};
  for (int s = 3; s >= 0; s--) {
    if (s == trump) {
      d = suit_losers(&P.suits[s], &Q.suits[s], &cases);
      continue;
    }
    int e = kind == 1 ? pair_suit_losers_with(player, 1, s, true)
                      : pair_suit_losers_with(player, kind, s, trump <= 3);
    worst = imax(worst, e);
    sum += e;
  }
  if (!three_aces) return d + sum;
  // With three aces the side suits are not added up; the worst one stands for them. If worst is 10
  // and the trump suit loses 0 with the doubtful ace and 10 without it, kind 5 answers 20 and kind
  // 6 answers 10.
  if (cases.uncertain_ace && worst > 9)
    return worst + (kind != 6 ? imax(cases.with_ace, cases.without_ace) : cases.with_ace);
  if (cases.uncertain_ace && kind == 6) return worst + cases.with_ace;
  return d + worst;
}

int has_suit_control(int player, int suit, int kind, int record_kind) {
  if (suit < 0 || suit > 3) return 0;
  const suit_know& s = get_view_record(player, record_kind)->suits[suit];
  int need = kind == 1 ? 20 : 10;
  // Record kind 0 is compared without asking for certainty; other records need sure controls, sure
  // shortness or a high card chance of at least 90.
  if (record_kind == 0) return s.controls >= need;
  if (s.controls_cert > 79 && s.controls >= need) return 1;
  if (s.len_cert > 79 && (s.exp_len < 2 || (kind == 2 && s.exp_len < 12))) return 1;
  return s.card_prob[12] > 89 || (kind == 2 && s.winner_share[0] > 89);
}

int count_top_honours(int player, int suit, int rank, int record_kind) {
  if (suit < 0 || suit > 3 || rank > 12) return 0;
  const suit_know& s = get_view_record(player, record_kind)->suits[suit];
  int low = rank < 7 ? 7 : rank, sum = 0;
  for (int r = 12; r >= low; r--) sum += s.card_prob[r];
  return sum / 10;
}

int count_rank(int player, int rank, int record_kind) {
  const player_know* r = get_view_record(player, record_kind);
  if (rank == 12) return r->aces;
  if (rank == 11) return r->kings;
  if (rank < 0 || rank > 12) return 0;
  int sum = 0;
  for (const suit_know& s : r->suits) sum += s.card_prob[rank];
  return (sum + 5) / 10;
}

int count_controls(int player, int record_kind) {
  const player_know* r = get_view_record(player, record_kind);
  int sum = 0;
  for (const suit_know& s : r->suits) sum += s.card_prob[11] + 2 * s.card_prob[12];
  return sum / 10;
}

int count_controls_short(int player, int trump, int record_kind) {
  if (trump >= 4) return count_controls(player, record_kind);
  const player_know* r = get_view_record(player, record_kind);
  int sum = 0;
  for (int s = 0; s < 4; s++) {
    int v = r->suits[s].card_prob[11] + 2 * r->suits[s].card_prob[12];
    // Outside trumps a void is worth 200 like an ace, a singleton 100 like a king. Taking the
    // larger value avoids counting a bare ace twice.
    sum += s == trump ? v : imax(v, 200 - 10 * r->suits[s].exp_len);
  }
  return sum / 10;
}

int get_card_prob(int player, int suit, int rank) {
  if (suit < 0 || suit > 3 || rank < 0 || rank > 12) return 0;
  return best(player).suits[suit].card_prob[rank];
}

int get_shape(int player, bool sorted) {
  const player_know& r = best(player);
  int len[4];
  // One hex digit per suit, so 5-4-3-1 sorted reads 0x5431. Suits round separately: 45 and 45 both
  // become 5, and the digits may not add up to 13.
  for (int s = 0; s < 4; s++) len[s] = (r.suits[s].exp_len + 5) / 10;
  if (!sorted) return len[3] * 4096 + len[2] * 256 + len[1] * 16 + len[0];
  int v[4] = {len[0], len[1], len[2], len[3]};
  for (int i = 0; i < 4; i++)
    for (int j = i + 1; j < 4; j++)
      if (v[j] > v[i]) {
        int t = v[i];
        v[i] = v[j];
        v[j] = t;
      }
  return v[0] * 4096 + v[1] * 256 + v[2] * 16 + v[3];
}

int longest_suit(int player, int record_kind) { return longest_of(*get_view_record(player, record_kind), -1); }

int second_longest_suit(int player, int record_kind) {
  const player_know& r = *get_view_record(player, record_kind);
  return longest_of(r, longest_of(r, -1));
}

int shortest_suit(int player, int record_kind) { return shortest_of(*get_view_record(player, record_kind), -1); }

int second_shortest_suit(int player, int record_kind) {
  const player_know& r = *get_view_record(player, record_kind);
  return shortest_of(r, shortest_of(r, -1));
}

int may_cue_suit(int player, int trump, int suit, int previous, int kind) {
  if (suit < 0 || suit > 3) return 0;
  const suit_know& own = best(player).suits[suit];
  const suit_know& shown = get_view_record(player, 2)->suits[suit];
  const suit_know& partner = best(player + 2).suits[suit];
  auto sure = [](const suit_know& s, int min) { return s.controls_cert >= 80 && s.controls >= min; };
  bool shown_first = shown.controls == 20 && shown.controls_cert >= 80;
  int C = own.controls;
  if (kind == 1 && (C < 20 || shown_first)) return 0;
  if (kind == 2 && C < 10) return 0;
  // A second-round control is no news once the player or partner has surely shown a control in the
  // suit.
  if (C >= 10 && C <= 14 && (sure(shown, 10) || sure(partner, 10) || shown_first)) return 0;
  if (C >= 15 && shown_first) return 0;
  if (partner.controls == 20 && partner.controls_cert >= 80) return 0;
  int passed = 0;
  // Walks the suits between the previous cue and this one, wrapping after suit 3 and leaving out
  // trumps. Previous 0 and suit 2 examine suit 1.
  for (int t = ((previous < 0 || previous > 3) ? 0 : previous + 1) & 3; t != suit && passed < 2; t = (t + 1) & 3) {
    if (t == trump) continue;
    passed++;
    const suit_know& o = best(player).suits[t];
    const suit_know& m = get_view_record(player, 2)->suits[t];
    const suit_know& q = best(player + 2).suits[t];
    bool none = o.controls < (kind == 1 ? 20 : 10);
    bool done = (m.controls_cert > 79 && m.controls > 9) || (q.controls_cert > 79 && q.controls == 20) ||
                (o.controls < 20 && q.controls_cert > 79 && q.controls > 9);
    // Bypassing a suit denies a control there, so a control held and not yet covered by earlier
    // showing must be bid first.
    if (!none && !done) return 0;
  }
  return 1;
}
