// Simulated deals for the bid and lead simulations: the three hidden hands
// are dealt card by card, each card going to a seat by shares that follow
// what the seat has shown (its card probabilities, corrected by the lengths
// and points it got so far), then each hand is weighed against its
// knowledge. A deal is kept when the product of the three weights reaches
// 34 percent. The same check judges a player's real hand after a call.
#include "game/simulated_deals.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "bidding/bid_context.h"
#include "bidding/hand_eval.h"
#include "bidding/know_blocks.h"
#include "bidding/value_texts.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "core/types.h"

namespace {

// Rank patterns (two = 0 .. ace = 12), three rows.
const int kRankPattern[3][13] = {
    {3, 9, 12, 10, 7, 8, 11, 6, 5, 4, 2, 1, 0},
    {0, 2, 4, 6, 8, 12, 5, 11, 9, 7, 10, 3, 1},
    {10, 7, 4, 1, 11, 8, 5, 2, 12, 9, 6, 3, 0},
};
// The 24 orders of the suits, each used from its fourth entry to its first.
const int kSuitOrder[24][4] = {
    {3, 2, 1, 0}, {2, 1, 0, 3}, {1, 0, 3, 2}, {0, 3, 2, 1}, {3, 1, 2, 0}, {1, 2, 0, 3},
    {2, 0, 3, 1}, {0, 3, 1, 2}, {3, 1, 0, 2}, {1, 0, 2, 3}, {0, 2, 3, 1}, {2, 3, 1, 0},
    {3, 0, 1, 2}, {0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}, {3, 2, 0, 1}, {2, 0, 1, 3},
    {0, 1, 3, 2}, {1, 3, 2, 0}, {3, 0, 2, 1}, {0, 2, 1, 3}, {2, 1, 3, 0}, {1, 3, 0, 2},
};
// Honour points in tenths: jack 8, queen 20, king 30, ace 42.
int honour_points(int rank) { return rank < 9 ? 0 : kHonourWeight[rank] / 10; }

// Trial division from 101 upwards fills value with consecutive primes in rising order. The divisor
// loop can stop once d * d passes c, because a composite number has a factor no larger than its
// square root.
struct prime_table {
  int value[SIMUL_SEEDS];
  prime_table() {
    int n = 0;
    for (int c = 101; n < SIMUL_SEEDS; c++) {
      bool prime = true;
      for (int d = 2; d * d <= c && prime; d++) prime = c % d != 0;
      if (prime) value[n++] = c;
    }
  }
};
const prime_table kSeeds;

// State of one generation run: prepare_simul_deals clears and fills it, generate_simul_deal
// advances attempts and kept, and check_simul_hand reads passed_hand and for_lead. know holds
// pointers, not copies, so the knowledge records must stay valid while deals are generated.
struct generation_state {
  const player_know* know[4];
  hand_set base;
  int seat, for_lead;
  int calls[4];
  bool passed_hand[4];
  int attempts, kept, budget;
  simul_random random;
};
generation_state g;

// The four honours of a suit add up to 8 + 20 + 30 + 42 = 100, so the whole pack counts 400;
// deal_one builds on that total.
int hand_points(const hand_suit hand[4]) {
  int sum = 0;
  for (int s = 0; s < 4; s++)
    for (int r = 9; r < 13; r++)
      if (hand[s].held[r]) sum += honour_points(r);
  return sum;
}

const char* suit_name(int s) {
  static const char* const names[4] = {"clubs", "diamonds", "hearts", "spades"};
  return names[s & 3];
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
// Rounding away from zero keeps a small difference from turning into a zero step: 7 / 3 gives 3
// and -7 / 3 gives -3.
int divide_round_away(int v, int d) { return v >= 0 ? (v + d - 1) / d : -((-v + d - 1) / d); }

// Brings the three shares to a sum of 100.
void balance_shares(int share[3], int position) {
  // Shares 50, 40, 30 differ by -20, so each gets -7 and 43, 33, 23 add up to 99, close enough to
  // leave the loop. A zero share stays zero, so a full seat gains nothing here. The guard ends the
  // loop when no share is positive and the sum cannot move.
  for (int guard = 0; guard < 50; guard++) {
    int diff = 100 - (share[0] + share[1] + share[2]);
    if (diff >= -2 && diff <= 2) break;
    int part = divide_round_away(diff, 3);
    for (int i = 0; i < 3; i++)
      if (share[i] > 0) share[i] = share[i] + part < 0 ? 0 : share[i] + part;
  }
  // The small remainder goes out one unit at a time, starting at a share that changes with the
  // position, so the rounding does not favour one index.
  int diff = 100 - (share[0] + share[1] + share[2]);
  for (int k = 0; k < 3 && diff != 0; k++) {
    int i = (position + k) % 3;
    if (share[i] <= 0) continue;
    int step = diff > 0 ? 1 : -1;
    share[i] += step;
    diff -= step;
  }
}

// The running weight of one generated deal (0 when a hand does not fit).
int weigh_deal(const hand_set* deal, char* text, bool quiet) {
  int v = 100;
  const int order[3] = {partner_of(g.seat), previous_seat(g.seat), next_seat(g.seat)};
  for (int seat : order) {
    hand_eval eval;
    evaluate_hand_suits(deal->suits[seat], nullptr, &eval);
    copy_know_to_eval(g.know[seat], &eval);
    int w = check_simul_hand(seat, g.seat, deal->suits[seat], &eval, g.know[seat], g.know[partner_of(seat)], 1,
                             text, quiet ? 1 : 0);
    v = v * w / 100;
    // Weights 80, 70 and 60 give 80, 56 and then 33, one short of the limit. Stopping early also
    // means that text has no lines about the hands not yet weighed.
    if (v < 34) break;
  }
  return v;
}

// Starts from the known hand and gives each remaining card to one of the other three seats. The
// attempt number picks the rank row, its starting point, the suit order and the seat rotation, so
// successive attempts place the cards in a different order. The base hand must hold exactly 13
// cards, because left and random both count on 39 cards to deal.
void deal_one(hand_set* deal) {
  *deal = g.base;
  int attempt = g.attempts;
  // Attempt 0 reseeds as well, so a run never draws from the state that prepare_simul_deals has
  // just cleared.
  if (attempt % 100 == 0) g.random.reseed(attempt);
  int random[39];
  for (int& r : random) r = g.random.next();
  int others[3], n_other = 0;
  for (int k = 1; k < 4; k++) others[n_other++] = (g.seat + k) & 3;
  int rotation[3];
  for (int i = 0; i < 3; i++) rotation[i] = others[(i + attempt % 3) % 3];
  int room[4], got_suit[4][4] = {{0}}, dealt_suit[4] = {0}, got_points[4] = {0};
  for (int s = 0; s < 4; s++) room[s] = 13;
  room[g.seat] = 0;
  // Points the hidden hands share. An extreme own hand of 376 would leave only 24, which the floor
  // raises to 50.
  int to_deal_points = 400 - hand_points(g.base.suits[g.seat]);
  if (to_deal_points < 50) to_deal_points = 50;
  int dealt_points = 0, left = 39, position = 0;
  int placed_in_suit[4] = {0};
  for (int s = 0; s < 4; s++) placed_in_suit[s] = g.base.suits[g.seat][s].length;
  const int* pattern = kRankPattern[(attempt % 9) / 3];
  const int* suits = kSuitOrder[attempt % 24];
  for (int ri = 0; ri < 13; ri++) {
    int rank = pattern[(attempt + ri) % 13];
    for (int si = 3; si >= 0; si--) {
      int suit = suits[si];
      if (g.base.suits[g.seat][suit].held[rank]) continue;
      // The corrections below count for a third while more than 26 cards are left, for half down
      // to 14, and in full for the last 13.
      int divisor = left <= 13 ? 1 : left <= 26 ? 2 : 3;
      int share[3];
      for (int i = 0; i < 3; i++) {
        int f = rotation[i];
        const player_know* k = g.know[f];
        const suit_know& sk = k->suits[suit];
        int c = sk.card_prob[rank];
        int rest = 13 - placed_in_suit[suit] - dealt_suit[suit];
        // Compares the seat's percentage of the suit so far with the percentage it needs of the
        // rest; exp_len is in tenths of a card. With 3 of 6 dealt cards, 5 expected and 5 still to
        // come, it has 50 and needs (500 - 300) / 5 = 40, so at divisor 2 the chance drops by 5.
        // Only seats with some known length limit are corrected.
        if (dealt_suit[suit] > 0 && rest > 0 && (sk.min_len >= 20 || sk.max_len <= 30))
          c -= (got_suit[f][suit] * 100 / dealt_suit[suit] - (sk.exp_len * 10 - got_suit[f][suit] * 100) / rest) /
               divisor;
        // The same idea for points, applied to queens and higher once 50 tenths are out, so that
        // the first honours do not swing the shares. The last condition also keeps the divisor
        // positive.
        if (rank >= 10 && dealt_points >= 50 && to_deal_points - got_points[f] > 0)
          c -= (got_points[f] * 100 / dealt_points -
                (k->points * 100 - got_points[f] * 100) / (to_deal_points - got_points[f])) /
               divisor;
        c = clamp(c, 1, 99);
        // Scales the chance by the seat's free places against the average of left / 3. With 5
        // places and 30 cards left, a chance of 40 becomes 20; a full seat gets 0.
        share[i] = room[f] > 0 ? (c * room[f] * 3 + left / 2) / left : 0;
      }
      balance_shares(share, position);
      int u = random[position];
      int pick;
      // The first share is tested alone, then together with a second one. Which of the other two
      // seats comes second alternates with the position.
      if (share[0] >= u + 10)
        pick = 0;
      else if (share[0] + share[1 + position % 2] >= u + 43)
        pick = 1 + position % 2;
      else
        pick = 2 - position % 2;
      // The draw can still land on a full seat. The card then goes to the last seat in the
      // rotation that has room, and one exists as long as cards are left.
      if (room[rotation[pick]] == 0)
        for (int i = 0; i < 3; i++)
          if (room[rotation[i]] > 0) pick = i;
      int f = rotation[pick];
      hand_suit& hs = deal->suits[f][suit];
      hs.held[rank] = 1;
      hs.length++;
      room[f]--;
      got_suit[f][suit]++;
      dealt_suit[suit]++;
      got_points[f] += honour_points(rank);
      dealt_points += honour_points(rank);
      left--;
      position++;
      // The rotation turns after each dealt card, so the seat tested first changes from card to
      // card.
      int first = rotation[0];
      rotation[0] = rotation[1];
      rotation[1] = rotation[2];
      rotation[2] = first;
    }
  }
}

// Repacks each suit as 13 held flags followed by its length in the fourteenth byte, the layout
// passed to log_deal_hands.
void log_hands(int channel, const hand_set* deal) {
  byte hands[4][4][14];
  for (int p = 0; p < 4; p++)
    for (int s = 0; s < 4; s++) {
      memcpy(hands[p][s], deal->suits[p][s].held, 13);
      hands[p][s][13] = deal->suits[p][s].length;
    }
  log_deal_hands(channel, hands, "");
}

void append_sim_line(char* text, bool quiet, int seat, int generation, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// Appends to what text already holds, so the caller must empty it first and provide 4096 bytes.
// Eight bytes are kept free for the prefix, and a longer message is cut off. Quiet mode or a null
// text makes this a no-op.
void append_sim_line(char* text, bool quiet, int seat, int generation, const char* format, ...) {
  if (quiet || !text) return;
  size_t n = strlen(text);
  if (n + 8 >= 4096) return;
  if (generation) n += snprintf(text + n, 4096 - n, "_g %c:", lang_seat_letter(seat));
  else n += snprintf(text + n, 4096 - n, "%%w-");
  va_list args;
  va_start(args, format);
  vsnprintf(text + n, 4096 - n, format, args);
  va_end(args);
}

}  // namespace

// An index outside the table gets the nearest end instead of reading past it.
int simul_seed(int index) { return kSeeds.value[clamp(index, 0, SIMUL_SEEDS - 1)]; }

// Must run before generate_simul_deal, as it restarts the attempt count. The seat's own hand comes
// from its knowledge record, not from the card table: a card with a probability of 50 or more
// counts as held.
void prepare_simul_deals(int seat, int budget, int for_lead) {
  memset(&g, 0, sizeof g);
  g.seat = seat & 3;
  for (int p = 0; p < 4; p++) g.know[p] = get_best_know(g.seat, p);
  const player_know* own = g.know[g.seat];
  for (int s = 0; s < 4; s++) {
    hand_suit& hs = g.base.suits[g.seat][s];
    for (int r = 0; r < 13; r++)
      if (own->suits[s].card_prob[r] >= 50) {
        hs.held[r] = 1;
        hs.length++;
      }
  }
  g.for_lead = for_lead;
  // A passed hand: every call up to and including the seat's first was a pass.
  bool only_passes = true;
  for (int i = 0; i <= get_last_call_index(); i++) {
    int p = get_call_seat(i);
    only_passes = only_passes && get_call(i) % 16 == 7;
    // After pass, pass, one heart, the first two seats are passed hands. The opener and the fourth
    // seat are not, whatever the fourth seat calls.
    if (g.calls[p]++ == 0) g.passed_hand[p] = only_passes;
  }
  g.budget = budget;
}

int get_simul_attempts() { return g.attempts; }

// Returns the weight of the next deal kept, at least 34, or 0 when none was found. The budget
// applies to each call, while attempts run on across calls up to SIMUL_ATTEMPTS_MAX. After a 0 the
// deal must not be used: it holds a rejected attempt or was not written at all.
int generate_simul_deal(hand_set* deal) {
  int channel = g.for_lead ? LOG_PLAY_GENER : LOG_BID_EXPL;
  int detail = g.for_lead ? LOG_PLAY_GENER : LOG_BID_PROT;
  if (g.attempts >= SIMUL_ATTEMPTS_MAX || g.budget < 1) return 0;
  bool explain = get_log_amount_for_seat(detail, g.seat) > g.for_lead + 1;
  static char text[4096];
  for (int n = 0; n < g.budget && g.attempts < SIMUL_ATTEMPTS_MAX; n++) {
    deal_one(deal);
    if (explain) text[0] = 0;
    int weight = weigh_deal(deal, explain ? text : nullptr, !explain);
    g.attempts++;
    if (weight > 33) {
      g.kept++;
      if (get_log_amount_for_seat(channel, g.seat) > g.for_lead) {
        log_message(channel, "\n ------------ simul %s %d (/%d) - prob %d ---\n", get_fixed_text(0), g.kept,
                    g.attempts, weight);
        log_hands(channel, deal);
      }
      if (explain) {
        if (weight < 100) log_message(detail, "%s", text);
        log_message(detail, " possible hand!\n");
      }
      return weight;
    }
    if (explain) {
      log_message(detail, "\n ------------ simul %s %d - prob %d ------\n", get_fixed_text(0), g.attempts,
                  weight);
      log_hands(detail, deal);
      log_message(detail, "%s", text);
    }
  }
  return 0;
}

void deal_from_card_table(hand_set* deal) {
  memset(deal, 0, sizeof *deal);
  for (int c = 0; c < 52; c++) {
    // Cards without a valid owner are skipped, so a hand can end up with fewer than 13 cards;
    // check_simul_hand gives such a hand 0.
    int p = get_card_owner(c);
    if (p < 0 || p > 3) continue;
    hand_suit& hs = deal->suits[p][card_suit(c)];
    hs.held[card_rank(c)] = 1;
    hs.length++;
  }
}

// Points outside the known range only lower the result, while a wrong card count or a suit length
// clearly out of range gives 0 at once. The passed-hand limit depends on the state set by
// prepare_simul_deals.
int check_simul_hand(int seat, int viewpoint, const hand_suit hand[4], hand_eval* eval,
                     const player_know* record, const player_know* partner, int generation, char* text,
                     int quiet) {
  (void)eval;
  (void)partner;
  bool q = quiet != 0;
  const char* name = get_seat_name(seat);
  int cards = 0;
  for (int s = 0; s < 4; s++) cards += hand[s].length;
  if (cards != 13) {
    append_sim_line(text, q, seat, generation, "%s %d cards!\n", name, cards);
    return 0;
  }
  bool own_side = side_of(seat) == side_of(viewpoint);
  // Tolerance in tenths of a point: half a point for the viewpoint's own side, a full point for
  // the opponents.
  int tol = own_side ? 5 : 10;
  int points = hand_points(hand);
  int f1 = chance_value_below(points, record->min_points - tol, 5);
  if (f1 < 100) append_sim_line(text, q, seat, generation, "%s too few hcp %d (min %d) = pb %d\n", name, points,
                       record->min_points, f1);
  int max = record->max_points + tol;
  // A hand that passed at its first turn is held to about 12 points even if its record allows
  // more. The cap comes after the tolerance, so it is not widened again.
  if (g.passed_hand[seat]) {
    int cap = !own_side ? 122 : 120;
    if (g.for_lead) cap = !own_side ? 124 : 122;
    if (max > cap) max = cap;
  }
  int f2 = chance_value_above(points, max, 5);
  if (f2 < 100) append_sim_line(text, q, seat, generation, "%s too many hcp %d (max %d) = pb %d\n", name, points,
                       record->max_points, f2);
  int p = f1 * f2 / 100;
  // Suit lengths, spades first.
  for (int s = 3; s >= 0; s--) {
    int len = hand[s].length * 10;
    const suit_know& sk = record->suits[s];
    // Lengths are compared in tenths with a slack of 6: four cards pass against a minimum of 46
    // but fail against 47.
    if (len < sk.min_len - 6) {
      append_sim_line(text, q, seat, generation, "%s %s too short %d (min %d)\n", name, suit_name(s), len,
             sk.min_len);
      return 0;
    }
    if (len > sk.max_len + 6) {
      append_sim_line(text, q, seat, generation, "%s %s too long %d (max %d)\n", name, suit_name(s), len,
             sk.max_len);
      return 0;
    }
  }
  return p;
}

void check_call_against_hand(int seat, int viewpoint, int call) {
  // Called for passed_hand, which the check below reads. It also wipes any run in progress and
  // leaves a budget of 0, so generate_simul_deal returns 0 until the next prepare.
  prepare_simul_deals(seat, 0, 0);
  hand_set real;
  deal_from_card_table(&real);
  hand_eval eval;
  evaluate_hand_suits(real.suits[seat], nullptr, &eval);
  // prepare_simul_deals reads a seat's best knowledge of itself as its actual cards, so a seat
  // judged from its own viewpoint is compared with the get_mirr_record entry instead.
  const player_know* record = seat == viewpoint ? get_mirr_record(viewpoint, seat) : get_best_know(viewpoint, seat);
  copy_know_to_eval(record, &eval);
  static char text[4096];
  text[0] = 0;
  int p = check_simul_hand(seat, viewpoint, real.suits[seat], &eval, record,
                           get_best_know(viewpoint, partner_of(seat)), 0, text, 0);
  if (p < 50) {
    log_message(LOG_BID_EXPL, "%cbw %c: bid of %c %s (r %d) does not match hand (prob %d)\n", '%',
                lang_seat_letter(viewpoint), lang_seat_letter(seat), get_call_text(call, 'q'), get_bid_round(seat), p);
    // The lines in text start with a percent sign, so text is passed as an argument and not as the
    // format.
    log_message(LOG_BID_EXPL, "%s", text);
  }
}
