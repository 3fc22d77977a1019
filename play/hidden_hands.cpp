// Hidden-hand generation: the exact linear congruential generator re-seeded
// from a table of primes, the per-decision split tables, length forcing,
// card preassignment, the dealing rules and the location statistics.
#include "play/hidden_hands.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/tricks.h"
#include "core/types.h"
#include "play/views.h"

namespace {

// The 200 primes from 101 up: the seeds of attempts 1, 101, 201, ...
const uint16_t kSeeds[200] = {
    101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151, 157, 163, 167, 173, 179,
    181, 191, 193, 197, 199, 211, 223, 227, 229, 233, 239, 241, 251, 257, 263, 269,
    271, 277, 281, 283, 293, 307, 311, 313, 317, 331, 337, 347, 349, 353, 359, 367,
    373, 379, 383, 389, 397, 401, 409, 419, 421, 431, 433, 439, 443, 449, 457, 461,
    463, 467, 479, 487, 491, 499, 503, 509, 521, 523, 541, 547, 557, 563, 569, 571,
    577, 587, 593, 599, 601, 607, 613, 617, 619, 631, 641, 643, 647, 653, 659, 661,
    673, 677, 683, 691, 701, 709, 719, 727, 733, 739, 743, 751, 757, 761, 769, 773,
    787, 797, 809, 811, 821, 823, 827, 829, 839, 853, 857, 859, 863, 877, 881, 883,
    887, 907, 911, 919, 929, 937, 941, 947, 953, 967, 971, 977, 983, 991, 997, 1009,
    1013, 1019, 1021, 1031, 1033, 1039, 1049, 1051, 1061, 1063, 1069, 1087, 1091, 1093, 1097, 1103,
    1109, 1117, 1123, 1129, 1151, 1153, 1163, 1171, 1181, 1187, 1193, 1201, 1213, 1217, 1223, 1229,
    1231, 1237, 1249, 1259, 1277, 1279, 1283, 1289, 1291, 1297, 1301, 1303, 1307, 1319, 1321, 1327,
    1361, 1367, 1373, 1381, 1399, 1409, 1423, 1427,
};

// A-priori split percentages by missing count (hidden hand 0's length 0..n)
// and the weights of the length classes.
const int kSplit[6][6] = {{0}, {50, 50}, {24, 52, 24}, {11, 39, 39, 11}, {5, 25, 40, 25, 5}, {2, 14, 34, 34, 14, 2}};
// End lengths weigh more than middle ones: with four cards missing, a gap of 6 points counts 36 at
// length 0 but 18 at length 2.
const int kWeight[6][6] = {{0}, {4, 4}, {4, 4, 4}, {5, 4, 4, 5}, {6, 4, 3, 4, 6}, {7, 4, 3, 3, 4, 7}};

// Carries over from one attempt to the next and is reseeded only at attempts 1, 101, 201 and so
// on, so repeating an attempt in between needs the state saved before it.
uint32_t lcg_state = 1;
int trace_level = 0;

// Per decision.
int hand0_count[52];
bool led_by[4][4];  // suit, seat
struct suit_prep {
  int n;             // 0: not prepared
  int f[2];
  int pct[2][6];
};
// Filled at attempt 0 and only read afterwards; n = 0 keeps force_lengths away from the suit.
suit_prep prep[4];
int last_forcing_count = 0;
bool second_try_before = false;

// Per attempt.
int target[2][4];
// Cards of each suit dealt to each hidden hand in this attempt, compared with target to see
// whether a forced length is filled.
int given[2][4];
// 0 leaves the card free, 1 asks for hidden hand 0 and 2 for hidden hand 1.
int preassign[52];
int preassign_strength[52];

// Raw counts of the deals added; percent is a copy converted on demand by get_deal_statistics.
deal_statistics stats;
deal_statistics percent;

char trace_text[GENERATOR_TRACE_SIZE];
int trace_used = 0;

void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void trace(const char* format, ...) {
  if (trace_level < 2 || trace_used >= GENERATOR_TRACE_SIZE - 1) return;
  va_list args;
  va_start(args, format);
  int n = vsnprintf(trace_text + trace_used, GENERATOR_TRACE_SIZE - trace_used, format, args);
  va_end(args);
  // vsnprintf answers the length it wanted, so a cut text sets trace_used to the last byte and
  // later calls return at once.
  if (n > 0) trace_used += n < GENERATOR_TRACE_SIZE - trace_used ? n : GENERATOR_TRACE_SIZE - 1 - trace_used;
}

// Draws an order of the 26 positions without repeats: r picks the r-th index still free, counted
// from 0. With 0 and 3 taken, r = 2 passes 1 and 2 and lands on 4. Attempt 0 keeps the natural
// order and leaves the generator untouched.
void make_permutation(int attempt, int* position) {
  if (attempt == 0) {
    for (int i = 0; i < 26; i++) position[i] = i;
    return;
  }
  // Attempt 201 starts from kSeeds[2] = 107; the table repeats after 20000 attempts.
  if (attempt % 100 == 1) lcg_state = kSeeds[(attempt / 100) % 200];
  bool taken[26] = {false};
  for (int i = 0; i < 25; i++) {
    lcg_state = lcg_state * 214013u + 2531011u;
    int r = (int)((lcg_state >> 16) & 0x7fff) % (26 - i);
    int index = 0;
    for (;; index++) {
      if (taken[index]) continue;
      if (r-- == 0) break;
    }
    taken[index] = true;
    position[i] = index;
  }
  // The 25 draws leave one index free, which fills the last position without another random
  // number.
  for (int index = 0; index < 26; index++)
    if (!taken[index]) position[25] = index;
}

void set_card(search_deal* deal, int seat, int card) {
  hand_row& row = deal->row[seat][card_suit(card)];
  // The length grows only when the card is new to the row, so setting a card twice keeps len equal
  // to the cards held.
  if (!row.has[card_rank(card)]) row.len++;
  row.has[card_rank(card)] = 1;
}

int visible_seat() { return get_dummy(); }
// True for either hand of the declaring side; false while the active player or the declarer is
// unknown.
bool me_declares() {
  int me = get_active_player();
  return me != NONE && get_declarer() != NONE && side_of(me) == side_of(get_declarer());
}

// Builds the split percentages that force_lengths compares with the deals so far. A suit qualifies
// only while neither hidden hand has led it and, for a defender, the visible hand has not either.
void prepare_decision(const pb_view* v, int hidden0, int hidden1) {
  memset(hand0_count, 0, sizeof hand0_count);
  memset(led_by, 0, sizeof led_by);
  int current = get_trick_number();
  for (int t = 0; t <= current && t < 13; t++) {
    const TrickRecord* r = get_trick_record(t);
    if (!r || r->leader == NONE || !is_card_code(r->card[r->leader])) continue;
    led_by[card_suit(r->card[r->leader])][r->leader] = true;
  }
  int visible = visible_seat();
  bool defends = !me_declares();
  for (int suit = SPADES; suit >= CLUBS; suit--) {
    suit_prep& sp = prep[suit];
    sp.n = 0;
    const pb_suit* h0 = &v->hidden[0][suit];
    const pb_suit* h1 = &v->hidden[1][suit];
    int n = v->pool[suit].unknown;
    // The split tables have rows for 1 to 5 missing cards only.
    if (n < 1 || n > 5 || led_by[suit][hidden0] || led_by[suit][hidden1]) continue;
    if (defends && visible != NONE && led_by[suit][visible]) continue;
    if (h0->played + n + h1->played > 5 || h0->min_len != 0 || h1->min_len != 0) continue;
    int e0 = h0->exp_len_fine, e1 = h1->exp_len_fine;
    // Expected lengths are in hundredths of a card, so the two hands should add up to 100 * n; x
    // is the excess.
    int x = e0 + e1 - 100 * n;
    if (x > 0) {
      if (e0 == e1) e0 -= x / 2, e1 -= x / 2;
      if (e0 > e1) e0 -= x;
      if (e1 > e0) e1 -= x;
    } else if (x < 0) {
      int g = -x;
      if (e0 == e1) e0 += g / 2, e1 += g / 2;
      if (e0 < e1) e0 += g;
      if (e1 < e0) e1 += g;
    }
    // Expectations more lopsided than two to one are left out, which also drops a suit where just
    // one hand expects nothing.
    if (e0 > 2 * e1 || e1 > 2 * e0) continue;
    sp.n = n;
    // A factor of 100 means an even share: with n = 4, expectations of 220 and 180 give 110 and
    // 90.
    sp.f[0] = 2 * e0 / n;
    sp.f[1] = 2 * e1 / n;
    for (int l = 0; l <= n; l++) {
      int table = kSplit[n][l];
      bool middle = 2 * l == n, lower = 2 * l < n;
      // Long holdings scale with the hand's own factor and short ones with the other hand's, so
      // hand 0 at length l mirrors hand 1 at n - l. With n = 4 and factors 110 and 90, hand 0 gets
      // 23 percent for one card and 28 for three.
      sp.pct[0][l] = middle ? table : ((lower ? sp.f[1] : sp.f[0]) * table + 50) / 100;
      sp.pct[1][l] = middle ? table : ((lower ? sp.f[0] : sp.f[1]) * table + 50) / 100;
    }
    if (trace_level >= 2) {
      log_message(LOG_PLAY_GENER, "*** distr %s (f0 %d f1 %d): ", get_strain_text(suit), sp.f[0], sp.f[1]);
      for (int hand = 0; hand < 2; hand++) {
        log_message(LOG_PLAY_GENER, hand ? " %c:" : "%c:", lang_seat_letter(hand ? hidden1 : hidden0));
        for (int l = 0; l <= n; l++) log_message(LOG_PLAY_GENER, " %d/%d ", l, sp.pct[hand][l]);
      }
      log_message(LOG_PLAY_GENER, "\n");
    }
  }
  last_forcing_count = 0;
  second_try_before = false;
}

// Length forcing from the splits of the deals so far.
void force_lengths(const pb_view* v, const byte* unknown, int count, const int* seats) {
  // The caller must have more than 20 deals counted, since the shares below divide by deals. Both
  // thresholds fall as evidence grows: t1 from 20 at 21 deals to 10 at 70, t2 from 90 to 50 at
  // 100.
  int deals = stats.deals;
  int t1 = 24 - deals / 5 > 10 ? 24 - deals / 5 : 10;
  int t2 = 100 - deals / 2 > 50 ? 100 - deals / 2 : 50;
  for (int suit = SPADES; suit >= CLUBS; suit--) {
    const suit_prep& sp = prep[suit];
    int n = sp.n;
    if (!n || count <= 2 * n + 3) continue;
    int best_d = 0, best_hand = -1, best_len = 0;
    int card_dv[2][6], card_of[2][6];
    for (int hand = 0; hand < 2; hand++)
      for (int l = 0; l < 6; l++) card_dv[hand][l] = 0, card_of[hand][l] = NONE;
    for (int hand = 0; hand < 2; hand++) {
      const pb_suit* h = &v->hidden[hand][suit];
      int e = h->exp_len_fine;
      // Skips a hand almost sure to hold none or all of the cards; it also keeps e from being zero
      // in the division below.
      if (e < 10 || e > 100 * n - 10) continue;
      const suit_statistics& st = stats.slot[hand][suit];
      trace("* predeal-distr %c: %c (exp l %d)\n", strain_letter(suit), lang_seat_letter(seats[hand]), e);
      for (int l = 0; l <= n; l++) {
        int hs = (deals / 2 + 100 * st.length[l]) / deals;
        int s = sp.pct[hand][l], w = kWeight[n][l];
        // Positive when the length came up too rarely: 7 of 40 deals round to 18 percent, so a
        // wanted 25 at weight 4 gives 28.
        int d = (s - hs) * w;
        trace(" %d(w%d): h%02d s%02d d%+d ", l, w, hs, s, d);
        if (d > best_d) best_d = d, best_hand = hand, best_len = l;
        // At length 0 or n the length alone settles who holds each card, so no single card needs
        // steering.
        if (l == 0 || l == n) continue;
        trace(" in(/10):");
        for (int i = 0; i < count; i++) {
          int card = unknown[i];
          if (card_suit(card) != suit || card_rank(card) < 9) continue;
          int rank = card_rank(card);
          int hv = 1000 * st.card_by_length[l][rank] / deals;
          // Both shares are in tenths of a percent, for the hand having this length and this card
          // together. Probability 50, s = 25, l = 1 and e = 200 give 62; one such deal in 40 gives
          // hv = 25, and an ace at weight 4 then scores dv = 74.
          int sv = h->prob[rank] * s * l * 10 / e;
          int dv = ((sv - hv) * (rank - 7) * w + 5) / 10;
          trace(" %s: h%d(%d) s%d(%d) d%+d ", get_card_text(card), hv, st.card_by_length[l][rank], sv, h->prob[rank],
                dv);
          if (dv > card_dv[hand][l]) card_dv[hand][l] = dv, card_of[hand][l] = card;
        }
      }
    }
    int hand = -1, length = 0;
    // A length gap has priority; a card gap can choose the length only when no length reaches t1.
    if (best_hand >= 0 && best_d >= t1) {
      hand = best_hand, length = best_len;
    } else {
      int best_dv = 0, dv_hand = -1, dv_len = 0;
      for (int hh = 0; hh < 2; hh++)
        for (int l = 1; l < n; l++)
          if (card_dv[hh][l] > best_dv) best_dv = card_dv[hh][l], dv_hand = hh, dv_len = l;
      if (dv_hand >= 0 && best_dv >= t2) {
        trace("** no high len diff but val diff found for p %c l %d\n", lang_seat_letter(seats[dv_hand]), dv_len);
        int hs = (deals / 2 + 100 * stats.slot[dv_hand][suit].length[dv_len]) / deals;
        int d = (sp.pct[dv_hand][dv_len] - hs) * kWeight[n][dv_len];
        // A length that already occurs too often is not forced just to place a card.
        if (d >= 0) {
          hand = dv_hand, length = dv_len, best_d = d;
        } else {
          trace("**** len diff negative - no card action\n");
        }
      }
    }
    if (hand >= 0) {
      trace("** diff=%d : force %c to len %d", best_d, lang_seat_letter(seats[hand]), length);
      target[hand][suit] = length;
      target[1 - hand][suit] = n - length;
      if (card_dv[hand][length] >= t2 && card_of[hand][length] != NONE) {
        int card = card_of[hand][length];
        preassign[card] = hand + 1;
        trace(" and diff_val=%d : card %s to %c", card_dv[hand][length], get_card_text(card),
              lang_seat_letter(seats[hand]));
      }
    }
    trace("\n");
  }
}

// Preassignment of high cards whose share in the deals so far strays from
// their probability.
void preassign_cards(const pb_view* v, const byte* unknown, int count, int hidden0, int hidden1) {
  // Works on ranks from 9 up in suits neither hidden hand has led. The share and the probability
  // are both for hidden hand 0, so a shortfall asks for hand 0 and a surplus for hand 1.
  int deals = stats.deals;
  int visible = visible_seat(), me = get_active_player();
  bool declaring = me_declares();
  trace("* predeal-cards ");
  for (int i = 0; i < count; i++) {
    int card = unknown[i], suit = card_suit(card), rank = card_rank(card);
    if (rank < 9 || led_by[suit][hidden0] || led_by[suit][hidden1]) continue;
    if (!declaring && visible != NONE && led_by[suit][visible]) continue;
    if (declaring) {
      int seen = (me != NONE ? get_suit_length(me, suit) : 0) + (visible != NONE && visible != me ? get_suit_length(visible, suit) : 0);
      // The declaring side steers a suit only when fewer cards are missing than its two hands
      // show.
      if (v->pool[suit].unknown >= seen) continue;
    }
    int h = (deals / 2 + 100 * stats.slot[0][suit].card[rank]) / deals;
    int p = get_slot0_card_prob(card);
    // The tolerance is 5 points at even odds and grows towards 10 at the extremes, one less from
    // 50 deals on. With p = 50, h = 40 and 60 deals it is 4, so the card goes to hand 0 with
    // strength 6.
    int m = (p < 50 ? 105 - p : p + 5) / 10 - (deals > 49 ? 1 : 0);
    if (h + m < p) {
      preassign[card] = 1, preassign_strength[card] = p - h - m;
      trace(" %s:%c h %d s %d ", get_card_text(card), lang_seat_letter(hidden0), h, p);
    } else if (h - m > p) {
      preassign[card] = 2, preassign_strength[card] = h - m - p;
      trace(" %s:%c h %d s %d ", get_card_text(card), lang_seat_letter(hidden1), 100 - h, 100 - p);
    }
  }
}

int count_preassigned() {
  int n = 0;
  for (int card = 0; card < 52; card++) n += preassign[card] != 0;
  return n;
}

// Lowest strength of the preassigned cards of the rank (110 when none).
int weakest(int rank) {
  int k = 110;
  for (int suit = 0; suit < 4; suit++) {
    int card = card_code(rank, suit);
    if (preassign[card] && preassign_strength[card] < k) k = preassign_strength[card];
  }
  return k;
}

// Drops only preassignments strictly weaker than the bar and tells whether there were some, which
// second_try uses to decide on its next step.
bool cancel_below(int rank, int strength) {
  bool any = false;
  for (int suit = 0; suit < 4; suit++) {
    int card = card_code(rank, suit);
    if (!preassign[card] || preassign_strength[card] >= strength) continue;
    preassign[card] = 0;
    trace(" cancel %s ", get_card_text(card));
    any = true;
  }
  return any;
}

// Loosens the preassignment in stages: first aces weaker than the weakest king, then kings and
// aces weaker than the weakest queen, and if nothing went, all of it. A rank without preassigned
// cards sets the bar at 110.
void second_try() {
  trace("\n** - 2.try:");
  bool cancelled = cancel_below(12, weakest(11));
  if (!cancelled) {
    int q = weakest(10);
    cancelled = cancel_below(11, q);
    // The call stands before the || so that aces are checked even when a king was already
    // cancelled.
    cancelled = cancel_below(12, q) || cancelled;
  }
  if (!cancelled) {
    memset(preassign, 0, sizeof preassign);
    trace(" reset ");
  }
}

// Chooses the hand from probability p without random numbers. Even positions need p of 58 to 75
// for hand 0 and odd ones 25 to 42, so a 50 percent card alternates. At attempt 1, position 0, x
// is 39: p = 61 gives hand 0, p = 60 hand 1.
int dither_hand(int attempt, int i, int p) {
  int m = attempt % 32;
  int v = m == 15 || m == 16 ? 42 : m < 16 ? 41 - m : m + 10;
  int step = (i + 1) % 3;
  int x = i % 2 == 0 ? v - step : 100 - v + step;
  return x + p >= 100 ? 0 : 1;
}

}  // namespace

uint32_t get_generator_state() { return lcg_state; }

// Holds what changes from attempt to attempt; the prepared splits, the led suits and the deal
// statistics are not included.
void save_generator(generator_snapshot* out) {
  out->random = lcg_state;
  memcpy(out->hand0_count, hand0_count, sizeof hand0_count);
  out->last_forcing_count = last_forcing_count;
  out->second_try_before = second_try_before;
}

void restore_generator(const generator_snapshot& in) {
  lcg_state = in.random;
  memcpy(hand0_count, in.hand0_count, sizeof hand0_count);
  last_forcing_count = in.last_forcing_count;
  second_try_before = in.second_try_before;
}
void set_generation_trace(int level) { trace_level = level; }
int get_generation_trace() { return trace_level; }

void reset_deal_statistics() {
  memset(&stats, 0, sizeof stats);
  // Zero deals marks the percent copy as stale.
  percent.deals = 0;
}

// Deals the unknown cards in permuted order on top of the known ones. For each card a forced
// length comes first, then a preassignment, then the running correction, and last the dither.
// Attempt 0 must come first in a decision, because it prepares the splits and clears the counts.
void distr(int attempt, const byte* unknown, int count, int hidden0, int hidden1, bool last_rejected,
           const search_deal* known, search_deal* deal, const search_deal* start_known, search_deal* start_deal,
           const char** trace_out) {
  *deal = *known;
  *start_deal = *start_known;
  trace_used = 0;
  trace_text[0] = 0;
  // Points into a static buffer that the next call overwrites.
  if (trace_out) *trace_out = trace_text;
  int position[26];
  make_permutation(attempt, position);
  pb_view* v = get_active_view();
  // Without a view both deals hold just the known cards, though the generator has already
  // advanced.
  if (!v) return;
  const int seats[2] = {hidden0, hidden1};
  if (attempt == 0) prepare_decision(v, hidden0, hidden1);
  memset(target, 0, sizeof target);
  memset(given, 0, sizeof given);
  memset(preassign, 0, sizeof preassign);
  if (attempt % 2 == 1 && stats.deals > 20 && me_declares()) force_lengths(v, unknown, count, seats);
  // Needs a rejected deal that had at least two preassigned cards, and never happens on two
  // attempts in a row.
  bool second = last_rejected && last_forcing_count > 1 && !second_try_before;
  second_try_before = second;
  if (count >= 12 && stats.deals > 20 && (attempt % 4 == 1 || second)) {
    preassign_cards(v, unknown, count, hidden0, hidden1);
    if (second) second_try();
    last_forcing_count = count_preassigned();
    trace(" = sum %d\n", last_forcing_count);
  }
  for (int i = 0; i < 26; i++) {
    int index = position[i];
    // The permutation covers 26 positions; those beyond the unknown cards are passed over.
    if (index >= count) continue;
    int card = unknown[index], suit = card_suit(card);
    int p = get_slot0_card_prob(card);
    int hand = -1;
    const int* t0 = &target[0][suit];
    const int* t1 = &target[1][suit];
    // The longer target fills first and the shorter one waits until it is full; with 2 and 2 the
    // later rules decide until one hand is complete. Cards above 90 percent for hand 0 are not
    // forced to hand 1, nor those below 10 to hand 0.
    if (*t1 > 0 && *t1 > given[1][suit] && (*t1 > *t0 || *t0 == given[0][suit]) && p <= 90)
      hand = 1;
    else if (p > 9 && *t0 > 0 && *t0 > given[0][suit] && (*t1 < *t0 || *t1 == given[1][suit]))
      hand = 0;
    else if (preassign[card] == 1 && p > 9)
      hand = 0;
    else if (preassign[card] == 2 && p < 91)
      hand = 1;
    // Every third position pulls the card back towards its probability: dealt to hand 0 in 7 of 10
    // attempts against p = 50, it goes to hand 1.
    if (hand < 0 && (i + 1) % 3 == 0 && attempt > 3) {
      int fr = (100 * hand0_count[card] + attempt / 2) / attempt;
      if (fr < p - 5) hand = 0;
      if (fr > p + 5) hand = 1;
    }
    if (hand < 0) hand = dither_hand(attempt, i, p);
    note_card_played(seats[hand], suit, card_rank(card));
    set_card(deal, seats[hand], card);
    set_card(start_deal, seats[hand], card);
    // Counts each attempt's deal, accepted or not, unlike stats, which changes only through the
    // add and remove calls.
    if (hand == 0) hand0_count[card]++;
    given[hand][suit]++;
  }
}

namespace {

// Counts a deal into the statistics (step 1) or out of them (step -1).
void count_deal_statistics(const search_deal* deal, int seat, int step) {
  stats.deals += step;
  stats.percentages = 0;
  // The copy must be dropped here: removing one deal and adding another leaves the same number of
  // deals, which the check in get_deal_statistics could not tell apart.
  percent.deals = 0;
  int dummy = get_dummy(), declarer = get_declarer();
  for (int hidden = 0; hidden < 4; hidden++) {
    // Only hands unseen by the seat count; when the seat is dummy, declarer's hand is left out
    // too.
    if (hidden == seat || hidden == dummy || (seat == dummy && hidden == declarer)) continue;
    int slot = get_hidden_slot(seat, hidden);
    for (int suit = 0; suit < 4; suit++) {
      suit_statistics& st = stats.slot[slot][suit];
      const hand_row& row = deal->row[hidden][suit];
      int l = row.len;
      // Lengths above 5 have no counter, but their cards still enter card and length_sum.
      if (l <= 5) st.length[l] += step;
      for (int rank = 0; rank < 13; rank++) {
        if (!row.has[rank]) continue;
        st.card[rank] += step;
        if (l <= 5) st.card_by_length[l][rank] += step;
      }
      st.length_sum += step * l;
      if (l == 1 && row.has[11]) st.single_king += step;
      if (l == 1 && row.has[10]) st.single_queen += step;
    }
  }
}

}  // namespace

void add_deal_statistics(const search_deal* deal, int seat) { count_deal_statistics(deal, seat, 1); }
void remove_deal_statistics(const search_deal* deal, int seat) { count_deal_statistics(deal, seat, -1); }

// Answers null below 20 deals, otherwise rounded percentages. The copy is rebuilt only when the
// statistics have changed, and a rebuild overwrites what an earlier pointer shows.
const deal_statistics* get_deal_statistics() {
  int deals = stats.deals;
  if (deals < 20) return nullptr;
  if (percent.deals == deals && percent.percentages) return &percent;
  percent = stats;
  // Treats the slots as one flat run of int32_t, so they may hold no field of another type.
  // length_sum becomes hundredths of a card: 130 cards in 40 deals give 325.
  int32_t* counters = &percent.slot[0][0].length[0];
  int n = (int)(sizeof percent.slot / sizeof(int32_t));
  for (int i = 0; i < n; i++) counters[i] = (100 * counters[i] + deals / 2) / deals;
  percent.percentages = 1;
  return &percent;
}
