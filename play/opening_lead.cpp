// make_attack: the opening lead of a defender from its own hand and the
// auction's picture of the other three; every step goes to the Play.Check log.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "play/opening_lead.h"
#include "bidding/know_blocks.h"
#include "core/auction.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/types.h"
#include "play/card_meanings.h"
#include "play/deal_checks.h"
#include "play/meaning_texts.h"

namespace {

// Picks the opening lead by filling a 13-entry table in stages and reading the winner from it. The
// sure cards go in with their convention preference, each suit gets a score, touching and low
// cards shrink to one candidate per group, and the candidates are ranked. An optional simulation
// adds results to the same entries, deductions adjust its IMP figures, and a better result may
// displace the first choice. The order of the stages matters, because later ones read fields that
// earlier ones wrote.
const int NOT_RANKED = 13;
// Shared by all calls. While it is null, make_attack counts 0 simulated deals, sim_deals stays 0
// in the table and the ranked choice stands.
lead_simulation simulate_lead = nullptr;

int suit_of_entry(const lead_candidate& e) { return card_suit(e.card); }
int rank_of_entry(const lead_candidate& e) { return card_rank(e.card); }
// Has meaning only after rank_candidates: collect_cards zeroes order, so until then each entry
// would pass as a candidate.
bool is_candidate(const lead_candidate& e) { return e.order != NOT_RANKED; }

// Step 3: one entry per sure card, with the conventions' preference.
int collect_cards(int leader, const player_know* me, lead_candidate table[13]) {
  int count = 0;
  // Spades first and each suit from the ace down is the layout mark_lead_groups needs, as it
  // compares neighbouring entries only.
  for (int s = 3; s >= 0; s--) {
    const suit_know& k = me->suits[s];
    if (k.exp_len == 0) continue;
    hand_suit holding{};
    // A probability of 50 is enough to shape the holding shown to the conventions, but an entry in
    // the table needs 90. Lengths are in tenths of a card, so exp_len 40 gives length 4.
    for (int r = 0; r < 13; r++) holding.held[r] = k.card_prob[r] >= 50;
    holding.length = (byte)(k.exp_len / 10);
    int16_t meaning[13] = {0}, pref[13] = {0};
    mark_suit_conv(leader, s, 0, 0, &holding, meaning, pref, nullptr);
    for (int r = 12; r >= 0; r--) {
      if (k.card_prob[r] < 90) continue;
      // A fourteenth sure card would be written past the table; the answer 14 fails make_attack's
      // count test instead.
      if (count == 13) return 14;
      lead_candidate& e = table[count++];
      memset(&e, 0, sizeof e);
      e.card = (int16_t)card_code(r, s);
      e.pref = pref[r];
      e.meaning = meaning[r];
    }
  }
  return count;
}

}  // namespace

void set_lead_simulation(lead_simulation simulate) { simulate_lead = simulate; }

void mark_lead_groups(const lead_candidate table[13], bool candidate[13]) {
  bool covered[13] = {false};
  for (int i = 1; i < 13; i++) {
    const lead_candidate &a = table[i - 1], &b = table[i];
    // Rank 5 is the seven. K Q 9 6 3 thus splits into K-Q, 9 and 6-3: the 9 does not touch the
    // queen, the 6 does not touch the 9, but the 3 follows a card of a seven or lower.
    covered[i] = suit_of_entry(a) == suit_of_entry(b) &&
                 (rank_of_entry(a) <= 5 || rank_of_entry(a) == rank_of_entry(b) + 1);
  }
  for (int i = 0; i < 13; i++) candidate[i] = false;
  for (int head = 0; head < 13;) {
    int end = head + 1;
    while (end < 13 && covered[end]) end++;
    int best = head;
    for (int j = head + 1; j < end; j++)
      if (table[j].pref > table[best].pref) best = j;
    candidate[best] = true;
    head = end;
  }
}

namespace {

// Step 6: the best card and the relative values of the others.
void rank_candidates(lead_candidate table[13], const bool candidate[13]) {
  int best = -1;
  for (int i = 0; i < 13; i++) {
    table[i].order = NOT_RANKED;
    table[i].rank_slot = NOT_RANKED;
    table[i].rel_value = 0;
    if (!candidate[i] || table[i].pref == -1) continue;
    // One point of suit score weighs as much as 100 of preference: 30 with 60 gives 3060 and beats
    // 29 with 99, which gives 2999. On a tie the earlier entry stays.
    if (best < 0 || table[i].suit_score * 100 + table[i].pref > table[best].suit_score * 100 + table[best].pref)
      best = i;
  }
  // With no usable candidate, order is 13 throughout, and current_choice then answers -1.
  if (best < 0) return;
  const lead_candidate& b = table[best];
  table[best].rel_value = 100;
  table[0].rank_slot = (int16_t)best;
  int slots = 1;
  for (int i = 0; i < 13; i++) {
    if (i == best || !candidate[i] || table[i].pref == -1) continue;
    // In the best card's suit only the preferences count: 50 against a best of 80 gives 70. Across
    // suits the preference is halved and the suit scores join in: 20 with 40 against a best of 30
    // with 80 gives 20 + 30 + 20 = 70.
    int v = suit_of_entry(table[i]) == suit_of_entry(b)
                ? table[i].pref + (100 - b.pref)
                : table[i].pref / 2 + (100 - b.suit_score - b.pref / 2) + table[i].suit_score;
    // The cap of 80 keeps a clear gap below the best card's 100.
    table[i].rel_value = (int16_t)(v < 0 ? 0 : (v > 80 ? 80 : v));
    table[slots++].rank_slot = (int16_t)i;
  }
  // Sorting starts at slot 1, so the best card keeps slot 0 whatever the others are worth. Equal
  // values stay in table order.
  for (int pass = 1; pass < slots; pass++)
    for (int k = 1; k + 1 < slots; k++)
      if (table[table[k + 1].rank_slot].rel_value > table[table[k].rank_slot].rel_value) {
        int16_t t = table[k].rank_slot;
        table[k].rank_slot = table[k + 1].rank_slot;
        table[k + 1].rank_slot = t;
      }
  // order is the inverse of rank_slot: slot k names an entry, and that entry gets order k.
  for (int k = 0; k < slots; k++) table[table[k].rank_slot].order = (int16_t)k;
}

int current_choice(const lead_candidate table[13]) {
  for (int i = 0; i < 13; i++)
    if (table[i].order == 0) return i;
  return -1;
}

// Step 9.1: honours led without support cost IMPs in a suit contract.
void deduct_unsupported(int leader, lead_candidate table[13], int strain, int level) {
  const player_know* me = get_best_know(leader, leader);
  const player_know* pa = get_best_know(leader, partner_of(leader));
  const player_know* lho = get_best_know(leader, next_seat(leader));
  const player_know* rho = get_best_know(leader, previous_seat(leader));
  // The loop takes all entries, so an honour that is not a candidate itself still costs the
  // candidates of its suit. What passes the tests below is a trump king, queen or jack, or a side
  // ace below the seven level.
  for (int i = 0; i < 13; i++) {
    int card = table[i].card, s = card_suit(card), r = card_rank(card);
    if (r < 9) continue;
    bool trump = s == strain, ace = r == 12;
    if (!trump && !ace) continue;
    const suit_know& mine = me->suits[s];
    if (ace && me->aces >= 30) continue;
    if (mine.exp_len < 20) continue;
    // The next lower card counts as support, so an ace with the king or a king with the queen
    // costs nothing.
    if (r > 0 && mine.card_prob[r - 1] >= 50) continue;
    if (ace && (trump || level >= 7)) continue;
    if (trump && !ace && mine.card_prob[r + 1] >= 50) continue;
    if (trump && r == 9 && mine.card_prob[12] >= 50 && mine.card_prob[11] >= 50) continue;
    if (pa->suits[s].min_len >= 30) continue;
    if (ace && pa->suits[s].exp_len < 11) continue;
    // Five percent of the simulated IMP figure, rounded: 200 gives 10. It raises the deduction
    // only when it exceeds the floors used below.
    int x = is_candidate(table[i]) ? (abs(table[i].sim_imps) * 5 + 50) / 100 : 0;
    int amount;
    char kings[40] = "";
    if (ace) {
      int m = level == 6 ? (x >= 6 ? x : 5) : (x >= 12 ? x : 10);
      int pl = lho->suits[s].card_prob[11], pr = rho->suits[s].card_prob[11];
      // The right-hand opponent is declarer on an opening lead, and the king there counts twice.
      // With pl 30, pr 40 and m 10 the amount is (110 * 10 + 50) / 100 = 11.
      amount = ((pl + 2 * pr) * m + 50) / 100;
      snprintf(kings, sizeof kings, "(pb K: l %d r %d) ", pl, pr);
    } else {
      int floor = r == 11 ? 10 : (r == 10 ? 8 : 6);
      amount = x > floor ? x : floor;
    }
    table[i].sim_imps = (int16_t)(table[i].sim_imps - amount);
    log_message(LOG_PLAY_CHECK, " & ! reduce imps for unsupported %s %sby %d\n", get_card_text(card), kings, amount);
    // Other candidates of the suit pay too, in full beside an ace but only half beside a trump
    // honour.
    if (!ace) amount /= 2;
    for (int j = 0; j < 13; j++) {
      if (j == i || !is_candidate(table[j]) || card_suit(table[j].card) != s) continue;
      table[j].sim_imps = (int16_t)(table[j].sim_imps - amount);
      log_message(LOG_PLAY_CHECK, " & ! also for %s by %d\n", get_card_text(table[j].card), amount);
    }
  }
}

void deduct_implausible(int leader, lead_candidate table[13]) {
  const player_know* me = get_best_know(leader, leader);
  hand_suit hand[4];
  for (int s = 0; s < 4; s++) {
    for (int r = 0; r < 13; r++) hand[s].held[r] = me->suits[s].card_prob[r] >= 50;
    hand[s].length = (byte)(me->suits[s].exp_len / 10);
  }
  for (int i = 0; i < 13; i++) {
    if (!is_candidate(table[i])) continue;
    char reason[PLAUSI_REASON_SIZE] = "";
    int p = check_lead_plausibility(hand, leader, leader, table[i].card, reason);
    log_message(LOG_PLAY_CHECK, " - plausi prob for %s = %d (%s)\n", get_card_text(table[i].card), p, reason);
    if (p <= 80) {
      // Probability 80 costs 2, 50 costs 6 and 0 costs 12; above 80 nothing is taken off.
      int amount = ((100 - p) * 12 + 50) / 100;
      table[i].sim_imps = (int16_t)(table[i].sim_imps - amount);
      log_message(LOG_PLAY_CHECK, " -> reduce imps by %d\n", amount);
    }
  }
}

void log_table(const lead_candidate table[13]) {
  log_message(LOG_PLAY_CHECK, " & ");
  for (int i = 0; i < 13; i++) {
    char state[16];
    if (!is_candidate(table[i]))
      snprintf(state, sizeof state, "q.---");
    else
      snprintf(state, sizeof state, "%d.%02d", table[i].order, table[i].rel_value);
    // Pads short states such as 1.80 to the five characters of 0.100, which keeps the columns
    // aligned.
    if (strlen(state) < 5) strcat(state, " ");
    log_message(LOG_PLAY_CHECK, "%s:%+03d.%02d=%s ", get_card_text(table[i].card), table[i].suit_score,
                table[i].pref, state);
    if (i % 3 == 2 && i < 12) log_message(LOG_PLAY_CHECK, "\n & ");
  }
  log_message(LOG_PLAY_CHECK, "\n");
}

// The simulation's search errs by a trick on many single deals, so its
// IMP edge alone is mostly noise: a card replaces the current one only
// when it also leaves declarer fewer tricks on average.
const int FEWER_TRICKS = 10;  // hundredths of a trick

bool replaces(const lead_candidate& cur, const lead_candidate& cand, int strain, int level) {
  if (cand.sim_tricks > cur.sim_tricks - FEWER_TRICKS) return false;
  int d = cand.sim_imps - cur.sim_imps;
  if (d >= 40) return true;
  if (d <= -40) return false;
  // More simulated deals and a higher level give the IMP difference more weight: 100 deals at
  // level 4 make W 220.
  int W = cand.sim_deals + 20 * level + 40;
  if (card_suit(cand.card) != card_suit(cur.card)) {
    if (strain == NOTRUMP && level >= 3) W *= 2;
    // A suit score ten points lower must be made up by results: with W 220 a difference of 5
    // passes (1100 > 1000), and 4 does not.
    return W * d > 100 * (cur.suit_score - cand.suit_score);
  }
  int p = cand.pref - cur.pref;
  if (p > 0) {
    if (p < 50) W *= 2;
    // A card the conventions prefer may even lose some IMPs. With W 220 it may be 10 behind when
    // its preference is at least 50 higher, but only 5 behind when the lead is smaller and W
    // doubles.
    return W * d >= -2400;
  }
  if (p == 0) return d > 0;
  if (p > -50) W *= 2;
  // The mirror case: a less preferred card must win IMPs, with W 220 at least 11 when it is 50 or
  // more behind in preference and 6 when it is closer.
  return W * d >= 2400;
}

// Step 12: a card that did clearly better over the simulated deals takes
// the place of the first choice.
int replace_by_results(lead_candidate table[13], int current, int dmax, int strain, int level) {
  int q = dmax / 4;
  for (int round = 0; round < 14; round++) {
    bool replaced = false;
    for (int i = 0; i < 13; i++) {
      const lead_candidate& c = table[i];
      // Results from few deals do not count: a card needs a quarter of dmax and no fewer deals
      // than the current choice.
      if (i == current || !is_candidate(c) || c.sim_deals <= 0 || c.sim_deals < q ||
          c.sim_deals < table[current].sim_deals)
        continue;
      if (round == 12 && card_suit(c.card) != card_suit(table[current].card)) continue;
      if (!replaces(table[current], c, strain, level)) continue;
      log_message(LOG_PLAY_CHECK, "- replacing %s ", get_card_text(table[current].card));
      log_message(LOG_PLAY_CHECK, "by %s (better result)\n", get_card_text(c.card));
      current = i;
      replaced = true;
      // Rounds 0 to 11 start over after each change, round 12 stays within the current suit and
      // round 13 is a last full pass. Each change lowers sim_tricks by at least 10, so a replaced
      // card cannot come back.
      if (round < 12) break;
    }
    if (!replaced || round == 13) break;
  }
  return current;
}

}  // namespace

int make_attack(int leader, int simulate, int check, lead_candidate table[13]) {
  int strain = get_contract_strain(), level = get_contract_level();
  if (!know_blocks_allocated()) {
    log_message(LOG_SYSERR, "%s error: no knowledge\n", "make_attack");
    return NONE;
  }
  lead_scene scene{};
  scene.leader = leader;
  scene.strain = strain;
  scene.level = level;
  scene.simulate = simulate;
  for (int q = 0; q < 4; q++) scene.know[q] = get_best_know(leader, q);
  const player_know* me = scene.know[leader];
  for (int s = 0; s < 4; s++)
    if (s != strain && me->suits[s].exp_len == 0) scene.void_flag = 1;

  int count = collect_cards(leader, me, table);
  // The later stages read all 13 entries, so a hand not fully known ends here with NONE.
  if (count != 13) {
    log_message(LOG_SYSERR, "%s error: own knowledge inconsistency %d\n", "make_attack", count);
    return NONE;
  }
  for (int s = 3; s >= 0; s--) {
    if (me->suits[s].exp_len == 0) continue;
    char text[LEAD_FEATURE_TEXT];
    // Has to come before grouping and ranking, since scoring may force a card by changing its
    // preference.
    int score = score_lead_suit(&scene, s, table, text);
    for (int i = 0; i < 13; i++)
      if (card_suit(table[i].card) == s) table[i].suit_score = (int16_t)score;
  }
  bool candidate[13];
  mark_lead_groups(table, candidate);
  rank_candidates(table, candidate);

  int current = current_choice(table);
  int dmax = 0;
  if (simulate && current >= 0) {
    // Smallest suit-score gap between the choice and a candidate of another suit; it stays 1000
    // when there is none.
    int min_diff = 1000;
    for (int i = 0; i < 13; i++) {
      if (!is_candidate(table[i]) || card_suit(table[i].card) == card_suit(table[current].card)) continue;
      int diff = abs(table[current].suit_score - table[i].suit_score);
      if (diff < min_diff) min_diff = diff;
    }
    dmax = simulate_lead ? simulate_lead(leader, check, table, min_diff) : 0;
    if (!check) {
      if (strain != NOTRUMP) deduct_unsupported(leader, table, strain, level);
      deduct_implausible(leader, table);
      // Length 10 is exactly one trump. The notrump test must come first because strain indexes
      // suits here.
      if (strain != NOTRUMP && level >= 4 && me->suits[strain].exp_len == 10)
        for (int i = 0; i < 13; i++)
          if (is_candidate(table[i]) && card_suit(table[i].card) == strain) {
            table[i].sim_imps = (int16_t)(table[i].sim_imps - 6);
            log_message(LOG_PLAY_CHECK, " & ! reduce imps for single trump by %d\n", 6);
          }
    }
  }
  log_table(table);
  if (current < 0) {
    log_message(LOG_SYSERR, "no regular attack found!\n");
    // Falls back to the first entry, the highest card of the highest suit held, so a full hand
    // still yields a lead.
    current = 0;
  } else if (simulate) {
    // Only the index changes; the table keeps its ranking, so order 0 may no longer mark the card
    // led.
    current = replace_by_results(table, current, dmax, strain, level);
  }
  log_message(LOG_PLAY_CHECK, "  ==> %c: attacks with %s (%s)\n", lang_seat_letter(leader),
              get_card_text(table[current].card), get_card_meaning_text(table[current].meaning));
  return table[current].card;
}
