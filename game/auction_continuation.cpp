// The continuation of a candidate call on a simulated deal: the call is
// made, the engine bids all four seats by the rules to the end of the
// auction, and every bid over the other pair's contract at the three level
// or higher limits what the bidding pair may lose to the score that pair
// would have made. The finished auction is then searched for opponents'
// interventions that make the deal unrepresentative.
#include <cstring>

#include "bidding/bid_services.h"
#include "bidding/call_meaning.h"
#include "bidding/know_blocks.h"
#include "bidding/selection.h"
#include "core/auction.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/score.h"
#include "core/texts.h"
#include "core/types.h"
#include "game/bid_simulation.h"
#include "game/call_choice.h"

namespace {

const int CALLS_MAX = 96;   // a continuation never runs longer than a legal auction

// Calls are level * 16 + strain, with strain 4 for notrump; the remainders 5, 6 and 7 are double,
// redouble and pass. 3 notrump is 3 * 16 + 4 = 52.
bool is_pass(int call) { return call % 16 == 7; }
bool is_double_or_redouble(int call) { return call % 16 == 5 || call % 16 == 6; }

// Each of the other three seats reads the bidder's last call from its own view, so this must
// follow every added call before the next seat bids.
void interpret_by_others(int bidder) {
  run_bid_rules(bidder, partner_of(bidder), 4);
  run_bid_rules(bidder, next_seat(bidder), 4);
  run_bid_rules(bidder, previous_seat(bidder), 4);
}

// Losers of the old declaring pair in their trump suit s and the side suits.
int pair_losers(const player_know* a, const player_know* b, int s, int declarer) {
  // A card counts as missing only when neither hand can hold it; the smallest probability is
  // enough to have it. Losers are counted in tenths of a trick.
  auto may_hold = [](const player_know* k, int suit, int rank) { return k->suits[suit].card_prob[rank] > 0; };
  int f = 0;
  if (!may_hold(a, s, 12) && !may_hold(b, s, 12)) {
    f = 10;
    if (!may_hold(a, s, 11) && !may_hold(b, s, 11)) f += 10;
  } else if (!may_hold(a, s, 11) && !may_hold(b, s, 11)) {
    // The king is missing, the ace is there.
    const player_know* lho = get_best_know(declarer, next_seat(declarer));
    bool lho_lacks_king = lho->suits[s].card_prob[11] == 0;
    bool lho_has_king = lho->suits[s].card_prob[11] == 100;
    // Half a loser when the king is known to sit in front of the ace and can be finessed: right of
    // a declarer with the ace, or left of declarer with the ace opposite. An unknown place costs
    // the whole trick.
    f = (lho_lacks_king && a->suits[s].card_prob[12] == 100) || (lho_has_king && b->suits[s].card_prob[12] == 100)
            ? 5
            : 10;
  }
  for (int o = 0; o < 4; o++) {
    if (o == s) continue;
    // The shorter expected holding, in tenths of a card, bounds the losers of a side suit without
    // the ace. With the king missing too, 15 costs 15 and 34 costs the maximum of 20; with the
    // king it costs 10.
    int h = a->suits[o].exp_len < b->suits[o].exp_len ? a->suits[o].exp_len : b->suits[o].exp_len;
    if (h <= 0 || may_hold(a, o, 12) || may_hold(b, o, 12)) continue;
    if (h < 11 || may_hold(a, o, 11) || may_hold(b, o, 11)) f += 10;
    else f += h < 20 ? h : 20;
  }
  return f;
}

}  // namespace

int estimate_old_contract_score(int declarer, int level, int strain, int doubled, bool passed_before) {
  const player_know* a = get_best_know(declarer, declarer);
  const player_know* b = get_best_know(partner_of(declarer), partner_of(declarer));
  int t[4];
  for (int s = 0; s < 4; s++) {
    t[s] = 0;
    // Fewer than seven expected cards together: the suit is no trump suit and keeps 0 tricks.
    if (a->suits[s].exp_len + b->suits[s].exp_len <= 69) continue;
    int tps = a->suits[s].total_points + b->suits[s].total_points;
    // Tricks and points are in tenths: 27 points give 270 / 3 + 10 = 100, ten tricks. Above 25.4
    // points missing top cards cap this, so 40 tenths of losers leave 130 - 40 = 90.
    t[s] = tps / 3 + 10;
    if (tps > 254) {
      int cap = 130 - pair_losers(a, b, s, declarer);
      if (t[s] > cap) t[s] = cap;
    }
  }
  int points = a->points + b->points;
  int tn = points / 3 + 5;
  int new_strain, e;
  // The contract was about to be passed out, so its strain stands. Otherwise the pair could still
  // have bid on, and its best strain is looked for.
  if (passed_before) {
    new_strain = strain;
    e = strain == 4 ? tn : t[strain & 3];
  } else {
    int mx = t[2] > t[3] ? t[2] : t[3];
    int major = t[2] > t[3] ? 2 : 3;
    // Notrump also wins over a major that is less than one trick better but short of ten tricks:
    // 88 against 95 is notrump, 95 against 100 is the major.
    bool notrump = mx <= tn || (mx < tn + 10 && (mx < 100 || mx < tn));
    new_strain = notrump ? 4 : major;
    e = notrump ? tn : mx;
    int mn = t[0] > t[1] ? t[0] : t[1];
    int minor = t[0] > t[1] ? 0 : 1;
    // A minor must beat the major and notrump by more than a trick, and then needs eleven tricks
    // unless the points are below 25.5 (against notrump) or the major is short of ten tricks.
    if (mn > points / 3 + 15 && mn > mx + 10) {
      bool take = notrump ? (mn > 109 || points < 255) : (mn > 109 || mx < 100);
      if (take) {
        new_strain = minor;
        e = mn;
      }
    }
  }
  int new_level = level;
  if (!passed_before) {
    // A tenth short of a trick is rounded up: 99 supports level 4, 98 only level 3. The level is
    // raised this way only when the contract is undoubled.
    int supported = (e + 1) / 10 - 6;
    if (doubled == 1 && supported > level) new_level = supported;
    else if (new_strain < strain) new_level = level + 1;
  }
  if (new_level > 7) new_level = 7;
  if (new_level < 1) new_level = 1;
  // The contract in force is replaced while the score is taken and restored below; leaving in
  // between would hand the running auction a wrong contract.
  int old_declarer = get_declarer(), old_level = get_contract_level(), old_strain = get_contract_strain(),
      old_double = get_double_state();
  set_declarer(declarer);
  set_contract_level(new_level);
  set_contract_strain(new_strain);
  set_double_state(doubled);
  byte vul = is_seat_vulnerable(declarer) ? 1 : 0;
  int whole = e / 10, part = e % 10;
  // The score is interpolated between whole tricks: 93 weighs nine tricks by 7 and ten tricks by
  // 3. Both ends stop at 13 tricks.
  int low = enter_to_match_table(vul, whole > 13 ? 13 : whole, true);
  int high = enter_to_match_table(vul, whole + 1 > 13 ? 13 : whole + 1, true);
  int score = (low * (10 - part) + high * part) / 10;
  log_message(LOG_BID_PROT, "--- opp_tricks = %d / 10 (c: %d%c%s) = points %d\n", e, new_level,
              strain_letter(new_strain), doubled > 1 ? "x" : "", score);
  set_declarer(old_declarer);
  set_contract_level(old_level);
  set_contract_strain(old_strain);
  set_double_state(old_double);
  return score;
}

// The added calls stay in the auction on return. The flag and the record's state are set here but
// not cleared, while the limits start afresh. The answer 2 means the deal is to be ignored; a
// dubious deal answers 0 and shows only in the state.
int get_opp_contract_points(int bidder, int c, sim_deal_record* record) {
  sim_candidate_result& res = record->results[c];
  int alert = 0;
  int call = get_ordered_call(c, &alert);
  res.limit[0] = res.limit[1] = SIM_NO_LIMIT;
  int candidate_index = get_last_call_index() + 1;
  if (!add_call(call / 16, call % 16, alert)) add_call(0, 7, 0);
  set_call_alert(bidder, alert, 0);
  run_bid_rules(bidder, bidder, 2);
  interpret_by_others(bidder);
  for (int guard = 0; !is_bidding_complete() && guard < CALLS_MAX; guard++) {
    int f = get_bidder();
    // Kept before find_bid, which may replace the contract that the new call is measured against.
    int old_declarer = get_declarer(), old_level = get_contract_level(), old_strain = get_contract_strain(),
        old_double = get_double_state();
    int before = get_last_call_index();
    find_bid(f, f, 0, 255);
    if (get_last_call_index() == before) add_call(0, 7, 0);   // never stall the auction
    int x = get_call(get_last_call_index());
    if (old_level >= 3 && !is_pass(x) && old_declarer <= 3 && side_of(f) != side_of(old_declarer)) {
      bool take_out = false;
      int last = get_last_call_index();
      if (old_double > 1 && last >= 1) {
        const player_mem* pm = get_player_mem(f, partner_of(f), 0);
        // With the contract doubled and this flag in partner's record, a bid after a pass is the
        // answer to a take-out double and sets no limit.
        if (pm && (pm->flags & 0x10)) take_out = is_pass(get_call(last - 1));
        log_message(LOG_BID_PROT, "-- p:%c b:%s is_take_out:%d\n", lang_seat_letter(f), get_call_text(x, 'q'),
                    take_out ? 1 : 0);
      }
      if (!is_double_or_redouble(x) && !take_out) {
        bool po = last >= 2 && is_pass(get_call(last - 1)) && is_pass(get_call(last - 2));
        log_message(LOG_BID_PROT, "-- get_opp_contract_points at %s dcl %c, %d%c%s (po %d)\n",
                    get_call_text(x, 'q'), lang_seat_letter(old_declarer), old_level, strain_letter(old_strain),
                    old_double > 1 ? "x" : "", po ? 1 : 0);
        int score = estimate_old_contract_score(old_declarer, old_level, old_strain, old_double, po);
        int16_t& limit = res.limit[side_of(f)];
        // Several bids over contracts by one side keep the lowest score: 420 and then 140 leaves
        // 140.
        if (score < limit) limit = (int16_t)score;
      }
    }
    interpret_by_others(f);
  }
  // Interventions of the opponents after the candidate call.
  bool acted[4] = {false, false, false, false};
  int passes[4] = {0, 0, 0, 0};
  bool late = false;
  int dubious[4], dubious_count = 0;
  int last = get_last_call_index();
  for (int i = 0; i <= last; i++) {
    int p = get_call_seat(i), x = get_call(i);
    if (i > candidate_index && x % 16 == 5) res.flag = 1;
    bool opponent = side_of(p) != side_of(bidder);
    if (opponent) {
      int q = partner_of(p);
      if (x % 16 == 5) {
        acted[p] = true;
        passes[p] = 0;
      } else if (is_pass(x)) {
        passes[p]++;
      } else if (i <= candidate_index) {
        acted[p] = true;
        passes[p] = 0;
      } else {
        // Late means that neither opponent had acted and both had passed, or that this one passed
        // twice and partner once since their last actions. Bids up to the candidate call only mark
        // the seat as active, and doubles are not judged.
        if ((!acted[p] && !acted[q] && passes[p] >= 1 && passes[q] >= 1) || (passes[p] >= 2 && passes[q] >= 1))
          late = true;
        acted[p] = true;
        passes[p] = 0;
      }
    }
    // A seat that passed four calls ago, whose partner passed two calls ago, now bids although a
    // neighbour acted in between. The bidder's partner is tested too; only the bidder is left out.
    if (i > candidate_index && i >= 5 && p != bidder && x % 16 <= 4 && dubious_count < 4) {
      int own_prev = i >= 4 ? get_call(i - 4) : 7;
      int partner_last = get_call(i - 2);
      bool others_quiet = is_pass(get_call(i - 1)) && is_pass(get_call(i - 3));
      if (is_pass(own_prev) && is_pass(partner_last) && !others_quiet) dubious[dubious_count++] = x;
    }
  }
  if (get_select_log_amount(LOG_BID_EXPL, bidder) > 0) {
    log_message(LOG_BID_EXPL, " --------- (%s)\n === %s ===\n", get_call_text(call, 'q'),
                get_call_text(get_contract_level() * 16 + get_contract_strain(), 'q'));
    if (late) {
      log_message(LOG_BID_EXPL, " == late intervention !\n");
    } else if (dubious_count) {
      log_message(LOG_BID_EXPL, " == dubious intervention ! (");
      for (int i = 0; i < dubious_count; i++) log_message(LOG_BID_EXPL, " %s", get_call_text(dubious[i], 'q'));
      log_message(LOG_BID_EXPL, ") -> 1/2 prob\n");
    }
  }
  // Late outranks dubious, since an ignored deal needs no half weight.
  if (late) record->state = 2;
  else if (dubious_count) record->state = 3;
  return late ? 2 : 0;
}
