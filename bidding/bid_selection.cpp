// Bid selection: a choosing rule pass leaves the chosen candidate and the
// active candidates close to it; each is tried on the knowledge to learn
// what it would show. The ordering decides whether the choice is worth a
// simulation and in which order the calls are simulated; the selection turns
// the simulated IMPs, corrected for sacrifices, penalty doubles and direct
// slam bids and weighed against each call's distance from the rules' meaning,
// into the call.
#include "bidding/selection.h"

#include <cstring>

#include "bidding/know_blocks.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_scopes.h"
#include "core/auction.h"
#include "core/driver_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "core/types.h"

namespace {

// Stands for "no candidate" and so has to stay outside the indices that live can use.
const int NONE_INDEX = 16;
// What a call must gain over the corrected choice (the rules' own unless the
// hand variation chose another) in the simulated IMPs (tenths of an IMP per
// deal) before it replaces it: the deals are few, are
// scored on double-dummy tricks and continue by the rules, so a smaller lead
// is noise.
const int OVERRIDE_MARGIN = 10;

// The scratch entry lies behind the candidates and is never counted in live_count;
// note_interpreted_definition writes it.
selectable_call live[SELECTABLE_MAX + 1];   // one more: the scratch entry
int live_count = 0;
// The outer candidates, set aside while rule passes inside the simulation refill live. A
// saved_count above 0 is also the sign that a simulation is running.
selectable_call saved[SELECTABLE_MAX];
int saved_count = 0;
// Indexed by candidate, not by position in the order, and reset only by push_selectable_calls.
uint16_t eliminated[SELECTABLE_MAX];
// Maps a simulation position to a candidate index. Position 0 is the call the rules chose.
int order[SELECTABLE_MAX];
int ordered_count = 0;
int rules_choice = NONE_INDEX, corrected_choice = NONE_INDEX;   // H and G
int vary_distance = 0;            // the hand variation in progress, 50 while additional calls are tried
bool noting_definitions = false;  // an additional call is being explained

int extra_calls[SELECTABLE_MAX];
int extra_count = 0, extra_deals = 0;
extra_sim_entry extra_results[SELECTABLE_MAX];
int extra_result_count = 0;

bool simulating() { return saved_count > 0; }
// When calls were added for comparison, the simulated IMPs alone decide, without margin or
// distance; a silent replay keeps the normal weighing.
bool extras_rule() { return extra_count > 0 && !is_silent_replay(); }
int amount(int seat) { return get_select_log_amount(LOG_BID_EXPL, seat); }
char yes_no(bool b) { return b ? 'Y' : 'N'; }

bool is_bid(int call) { return call_strain(call) <= 4 && call_level(call) >= 1; }
bool is_double(int call) { return call_strain(call) == 5; }
bool is_pass(int call) { return call_strain(call) == 7; }
// A candidate without a recorded meaning has call 0 there, and its definition then supplies the
// call.
int call_of(const selectable_call& r) { return r.meaning.call ? r.meaning.call : r.def.call; }
bool penalty_double(const selectable_call& r) { return is_double(call_of(r)) && (r.meaning.flags & 0x08); }

// The partner's last meaning record as the bidder sees it; null when none.
const player_mem* partner_meaning(int seat) {
  const player_mem* m = get_player_mem(seat, partner_of(seat), 0);
  return m && m->call ? m : nullptr;
}
// A partner without any recorded meaning counts as having passed.
bool partner_last_is_pass(int seat) {
  const player_mem* m = partner_meaning(seat);
  return !m || is_pass(m->call);
}

}  // namespace

// During a simulation the amount is lowered by 10, which silences ordinary settings: 2 becomes 0,
// while 12 still logs like 2.
int get_select_log_amount(int channel, int seat) {
  int a = get_log_amount_for_seat(channel, seat);
  if (!simulating()) return a;
  return a < 10 ? 0 : a - 10;
}

const char* get_select_indent() {
  bool varying = get_vary_step() > 0;
  if (simulating()) return varying ? "       " : "     ";
  return varying ? "   " : " ";
}

// Frees the list from its tail, which means walking it again for each node. The definition has to
// go before the node through which it is reached. An empty list is fine.
void free_decl_list(decl_node* list) {
  while (list) {
    // From the last node to the first.
    decl_node* last = list;
    decl_node* before = nullptr;
    while (last->next) {
      before = last;
      last = last->next;
    }
    free_praed_funkt_def(last->def);
    rule_delete(last);
    if (before) before->next = nullptr;
    else list = nullptr;
  }
}

int get_selectable_count() { return live_count; }
selectable_call* get_selectable_call(int index) {
  // The upper bound is inclusive so that the scratch entry can be fetched. The index is not
  // checked against live_count, so a slot not in use can be returned too.
  return index >= 0 && index <= SELECTABLE_MAX ? &live[index] : nullptr;
}
void clear_selectable_calls() { live_count = 0; }

selectable_call* append_selectable_call() {
  if (live_count == SELECTABLE_MAX) {
    log_message(LOG_SYSERR, "too many selectable bids (%d)!\n", SELECTABLE_MAX);
    return nullptr;
  }
  selectable_call& r = live[live_count++];
  memset(&r, 0, sizeof r);
  r.state = '=';
  r.eval_kind = 999;
  return &r;
}

void add_selectable_call(int seat, int candidate, const gebot* definition, int level, int fallback) {
  // A call is listed once, with one exception: a regular candidate may join a fallback for the
  // same call. A fallback never joins an entry that is already there.
  for (int i = 0; i < live_count; i++)
    if (live[i].def.call == definition->call && (live[i].fallback == 0 || fallback)) return;
  if (live_count == SELECTABLE_MAX) {
    log_message(LOG_SYSERR, "too many selectable bids (%d)!\n", SELECTABLE_MAX);
    return;
  }
  selectable_call& r = live[live_count];
  memset(&r, 0, sizeof r);
  r.level = (int16_t)level;
  r.mark = (int16_t)get_vary_step();
  r.state = '=';
  r.fallback = (uint8_t)(fallback ? 1 : 0);
  r.def = *definition;
  r.def.defs = nullptr;   // the candidate owns its tree
  r.seat = (int16_t)seat;
  // The trial in scratch slot 1: what the call would show.
  select_rule_slot(seat, seat, 1, false);
  copy_scratch_slot(2, 1);
  // From here to the reset of the same mode the trial is in force. Leaving the function in between
  // would keep mode 4 set and skip the return to the other slot.
  set_bid_calc_mode(4);
  aktiv_adv_know(seat);
  apply_chosen_candidate(seat, candidate, 0, 1);
  calc_adv_know(seat);
  const player_mem* m = get_player_mem(seat, seat, 1);
  if (m) r.meaning = *m;
  // Set even when the trial produced no meaning, so that call_of finds the call.
  r.meaning.call = definition->call;
  // The record must be copied before the mode is reset and the knowledge recomputed. The two
  // pointers are cleared in the copy so that it does not refer to structures that belong to the
  // live record.
  memcpy(&r.shown, get_mirr_record(seat, seat), sizeof r.shown);
  r.shown.relations = nullptr;
  r.shown.scene = nullptr;
  r.eval_kind = 999;
  reset_bid_calc_mode(4);
  aktiv_adv_know(seat);
  select_rule_slot(seat, seat, 2, false);
  if (fallback) {
    r.eval_kind = 2;
    // Puts a fallback far above the limit of 999 in order_selectable_calls, so it is normally
    // simulated only when it is the changed selection or has an origin of at least 2.
    r.eclass = 4000;
  }
  // Counted only when complete, so code that walks the list during the trial does not meet a
  // half-filled entry.
  live_count++;
}

// Lengths count ten per card, so this is a suit bid at the six level or higher in which neither
// bidder nor partner has promised four cards.
bool bids_unshown_suit_past_five(int seat, int call) {
  if (!is_bid(call) || call_level(call) < 6 || call_strain(call) > 3) return false;
  int suit = call_strain(call);
  return get_mirr_record(seat, seat)->suits[suit].min_len < 40 &&
         get_best_know(seat, partner_of(seat))->suits[suit].min_len < 40;
}

// Finds a suit bid from the five level up that passes over partner's suit. With partner showing at
// least 40 in spades and 10 in clubs, and the bidder only 20 in spades, a bid of five clubs
// answers true; 30 shown by partner in clubs would make it false.
bool bids_own_suit_over_partners(int seat, int call) {
  if (!is_bid(call) || call_level(call) < 5 || call_strain(call) > 3) return false;
  int suit = call_strain(call);
  const player_know* partner = get_best_know(seat, partner_of(seat));
  const player_know* own = get_mirr_record(seat, seat);
  if (partner->suits[suit].min_len >= 30) return false;
  for (int s = 0; s < 4; s++)
    if (s != suit && partner->suits[s].min_len >= 40 && own->suits[s].min_len < 30) return true;
  return false;
}

// Answers how many calls are to be simulated, where 1 means that the choice stands. Candidates are
// filtered, sorted by distance and cut to six, and then a chain of rules decides whether
// simulating is worthwhile. The positions it sets up are those that get_ordered_call and
// store_sim_result use.
int order_selectable_calls(int seat, int mode, int max_deals, int user_call) {
  rules_choice = corrected_choice = NONE_INDEX;
  ordered_count = 0;
  // Mode 0 needs at least 20 deals and mode 2 at least 15. Otherwise nothing is ordered.
  if (!((mode == 0 && max_deals > 19) || (mode == 2 && max_deals >= 15))) return 1;
  int first = NONE_INDEX, starred = NONE_INDEX;
  for (int i = 0; i < live_count; i++) {
    // The state '+' marks the rules' choice and '*' the one the hand variation put in its place.
    if (live[i].state == '+') first = i;
    if (live[i].state == '*') starred = i;
  }
  if (first == NONE_INDEX) {
    // Without the rules' choice there is nothing to weigh: no simulation.
    log_message(LOG_SYSERR, "order selectbid inconsistency\n");
    return 1;
  }
  order[ordered_count++] = first;
  int e = live[first].eclass;
  // Candidates up to class 999 may take part; if the choice itself is graded worse, its own class
  // is the limit.
  int limit = e > 999 ? e : 999;
  for (int i = 0; i < live_count; i++) {
    if (i == first) continue;
    if (i == starred) {
      // The changed selection skips the suit tests below and is dropped only when its class is
      // above 2000 while the choice is below 1000.
      if (!(e < 1000 && live[i].eclass > 2000)) order[ordered_count++] = i;
    } else if (bids_unshown_suit_past_five(seat, call_of(live[i])) ||
               bids_own_suit_over_partners(seat, call_of(live[i]))) {
      continue;
    } else if (live[i].eclass <= limit || live[i].origin >= 2) {
      order[ordered_count++] = i;
    }
  }
  const char* indent = get_select_indent();
  if (amount(seat) >= 2) {
    log_message(LOG_BID_EXPL, "%se simul %d cand: ", indent, ordered_count);
    for (int i = 0; i < ordered_count; i++) log_message(LOG_BID_EXPL, " %d", order[i]);
    log_message(LOG_BID_EXPL, "\n");
  }
  // Sorts from position 1 on, so the rules' choice keeps position 0 whatever its distance. Equal
  // distances keep their order.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 1; i + 1 < ordered_count; i++)
      if (live[order[i + 1]].distance < live[order[i]].distance) {
        int t = order[i];
        order[i] = order[i + 1];
        order[i + 1] = t;
        swapped = true;
      }
  }
  if (amount(seat) >= 2 && ordered_count >= 2) {
    log_message(LOG_BID_EXPL, "%se - ordered: ", indent);
    for (int i = 0; i < ordered_count; i++) log_message(LOG_BID_EXPL, " %d", order[i]);
    log_message(LOG_BID_EXPL, "\n");
  }
  // At most the choice and the five nearest others are simulated. Lowering ordered_count makes the
  // later functions refuse the positions beyond.
  int k = ordered_count < 6 ? ordered_count : 6;
  if (k < 2) return ordered_count;
  ordered_count = k;

  bool simulate;
  const char* reason;
  const selectable_call& h = live[order[0]];
  const selectable_call& second = live[order[1]];
  int level_now = get_level_at_turn(seat);
  // In this branch rules_choice and corrected_choice stay at NONE_INDEX, so no candidate gets
  // their privileges in the scoring.
  if (extra_count > 0) {
    simulate = true;
    reason = "user added";
    if (k == 2 && is_silent_replay() && second.origin != 0 && second.eclass >= 2000) {
      simulate = false;
      reason = "user bid has eclass >= 2000";
    }
  } else {
    rules_choice = order[0];
    corrected_choice = rules_choice;
    int lowest = 20000;
    bool specified = h.origin != 0;
    for (int i = 1; i < k; i++) {
      const selectable_call& r = live[order[i]];
      if (r.state == '*') corrected_choice = order[i];
      if (r.eclass < lowest) lowest = r.eclass;
      if (r.origin != 0) specified = true;
    }
    int first_call = call_of(h);
    bool flags70 = (h.def.flags & 0x0070) != 0;
    // The first matching rule wins. Specified calls and a changed selection therefore force a
    // simulation before the number of deals or the kind of call is considered.
    if (specified) {
      simulate = true;
      reason = "specified bids";
    } else if (corrected_choice != rules_choice) {
      simulate = true;
      reason = "changed selection";
    } else if (mode == 0 && max_deals <= 24 && level_now < 3) {
      simulate = false;
      reason = "nr_max <= 24";
    } else if (is_double(first_call)) {
      // A double stands without simulation only if it carries none of the 0x70 flags, is graded
      // 499 or better and the auction is below the three level.
      simulate = flags70 || h.eclass > 499 || level_now > 2;
      reason = simulate ? "none" : "DOUBLE ok";
    } else if (is_pass(first_call)) {
      // A pass over a suit bid at the one level is accepted in the first two rounds; any other
      // pass is simulated.
      simulate = !(get_strain_at_turn(seat) != 4 && level_now == 1 && get_bid_round_after_passes(seat) < 3);
      reason = simulate ? "none" : "PASS at level 1";
    } else if (call_level(first_call) == 1 && h.eclass < 500) {
      simulate = false;
      reason = "level 1";
    } else if (call_level(first_call) == 1 && is_pass(call_of(second)) && h.eval_kind == 5) {
      simulate = false;
      reason = "underbid level 1";
    } else {
      int partner_call = get_round_call(seat, 2);
      int rho_call = get_round_call(seat, 3);
      // A player who has not called yet has neither passed nor bid: for partner that leaves the
      // quick way open, for the right-hand opponent it closes it.
      bool partner_passed = partner_call != NONE && is_pass(partner_call);
      bool rho_passed = rho_call != NONE && is_pass(rho_call);
      bool low = (first_call < 48 && call_of(second) < 48) ||
                 (level_now < 3 && get_bid_round_after_passes(seat) == 1) ||
                 (h.eclass == 0 && level_now < 3 && lowest >= 500);
      // Skipping the simulation is considered only when partner has not passed, the right-hand
      // opponent has, and the auction counts as low.
      if (partner_passed || !rho_passed || !low) {
        simulate = true;
        reason = "none";
      } else if (h.eclass <= 499 && !flags70) {
        simulate = false;
        reason = "low eclass at level 1";
      } else if (is_pass(call_of(second))) {
        simulate = h.eval_kind != 5;
        reason = simulate ? "none" : "vs PASS";
      } else {
        simulate = true;
        reason = "none";
      }
    }
  }
  if (amount(seat) >= 2)
    log_message(LOG_BID_EXPL, "%se %c: simul ? %c (%s)\n", indent, lang_seat_letter(seat), yes_no(simulate),
                reason);
  if (!simulate) return 1;
  // 255 means that there is no user call to check.
  if (user_call == 255 || is_silent_replay()) return k;
  log_message(LOG_BID_EXPL, "_u %c: checking user bid %s\n", lang_seat_letter(seat), get_call_text(user_call, 'q'));
  int plus = NONE_INDEX, found = NONE_INDEX;
  for (int i = 0; i < k; i++) {
    if (live[order[i]].state == '+') plus = i;
    if (call_of(live[order[i]]) == user_call) found = i;
  }
  // The user's call takes over the '+' without being simulated, which is why 1 is returned. If it
  // is not among the ordered calls, the rules' choice stays.
  if (found != NONE_INDEX) {
    log_message(LOG_BID_EXPL, "_u found at %d (select %d)\n", found, plus);
    if (plus != found) {
      if (plus != NONE_INDEX) live[order[plus]].state = '#';
      live[order[found]].state = '+';
    }
  }
  return 1;
}

// Reads the saved list, so it is of use only between push and pop. A position out of range answers
// a pass without alert.
int get_ordered_call(int position, int* alert) {
  if (position < 0 || position >= ordered_count) {
    if (alert) *alert = 0;
    return 7;
  }
  const selectable_call& r = saved[order[position]];
  if (alert) *alert = r.def.alert;
  return r.def.call;
}

void store_sim_result(int position, const sim_result* result) {
  if (position >= 0 && position < ordered_count) saved[order[position]].result = *result;
}

void eliminate_ordered_call(int position) {
  if (position >= 0 && position < ordered_count) eliminated[order[position]] = 1;
}

// Only one level deep: a second push before the pop would overwrite the outer candidates. Emptying
// live makes room for the rule passes of the simulated auctions.
void push_selectable_calls() {
  memcpy(saved, live, sizeof saved);
  memset(eliminated, 0, sizeof eliminated);
  saved_count = live_count;
  live_count = 0;
}

// Discards what the simulated auctions left in live and brings back the candidates with their
// stored results. The elimination marks survive, because select_simulated_call still needs them.
void pop_selectable_calls() {
  memcpy(live, saved, sizeof saved);
  live_count = saved_count;
  saved_count = 0;
}

// Has to run after pop_selectable_calls, since it reads results through live. It corrects the
// simulated IMPs, scores each remaining candidate, moves the '+' to the best and returns that
// call. With fewer than two calls the existing '+' decides.
int select_simulated_call(int seat, int* alert, int k, int deals) {
  const char* indent = get_select_indent();
  int level_now = get_level_at_turn(seat);
  if (k > ordered_count) k = ordered_count;
  auto active = [&](int pos) { return eliminated[order[pos]] == 0; };
  // The corrections are confined to auctions at the three level or higher and do not touch calls
  // added for comparison, except in a silent replay.
  if (level_now >= 3 && k >= 2 && (extra_count == 0 || is_silent_replay()) &&
      (get_bid_round(seat) > 1 || get_last_call_index() >= 2)) {
    const player_know* partner = get_best_know(seat, partner_of(seat));
    bool partner_passes = partner_last_is_pass(seat);
    // Sacrifices.
    for (int pos = 0; pos < k; pos++) {
      selectable_call& r = live[order[pos]];
      int call = call_of(r);
      if (!active(pos) || !is_bid(call)) continue;
      int m_level = call_level(call), strain = call_strain(call), p = r.result.p;
      // Covers bids from the four level up, three notrump, and a suit at the three level only if
      // partner's last call was a pass.
      bool applies = m_level >= 4 || (m_level == 3 && strain == 4) || (m_level == 3 && partner_passes);
      if (!applies || p >= 100) continue;
      // The base grows as p falls, by one per 10 down to zero and then by one per 100: p = 50
      // gives 5, p = 0 gives 10 and p = -350 gives 14.
      int base = p >= 0 ? (100 - p) / 10 : (50 - p) / 100 + 10;
      // The upper bound for the correction factor, raised by 2 for a call with alert bit 0x04.
      int n = (strain == 4 || partner_passes || m_level >= 5) ? 8 : 4;
      if (r.def.alert & 0x04) n += 2;
      int c;
      if (strain == 4) {
        c = n;
      } else {
        bool natural = (r.def.alert & 0x02) != 0;
        int f = natural && partner ? partner->suits[strain].min_len : 0;
        int g = natural && partner ? partner->suits[strain].exp_len : 0;
        int hs = natural ? r.shown.suits[strain].exp_len : 0;
        int m;
        // Partner's length is taken with caution: the promised minimum below three cards, the mean
        // of minimum and expectation at three, and the expectation from four on, where the bound
        // also drops to 4.
        if (f < 30) {
          m = f;
        } else if (f < 40) {
          m = (f + g) / 2;
        } else {
          m = g;
          n = 4;
        }
        // Sets the tricks needed, ten per trick, against the combined trumps. At the four level
        // with 55 shown and 33 from partner, (100 - 88) / 2 gives 6. With a bound of 8 and a base
        // of 14 that costs 8 tenths of an IMP.
        c = (10 * m_level + 60 - hs - m) / 2;
        if (n < c) c = n;
        // With enough trumps the bid is no sacrifice and keeps its result.
        if (c <= 0) continue;
      }
      int correction = (c * base + 5) / 10;
      r.result.i = (int16_t)(r.result.i - correction);
      log_message(LOG_BID_EXPL, "%se - modify %d imps for sacrifice %s\n", indent, -correction,
                  get_call_text(call, 'q'));
    }
    // A penalty double beside other calls.
    int dbl_pos = -1;
    bool other = false, pass_there = false;
    for (int pos = 0; pos < k; pos++) {
      if (!active(pos)) continue;
      // Only the first penalty double is corrected; a second one counts as another call.
      if (penalty_double(live[order[pos]]) && dbl_pos < 0) dbl_pos = pos;
      else other = true;
      if (is_pass(call_of(live[order[pos]]))) pass_there = true;
    }
    if (dbl_pos >= 0 && other) {
      selectable_call& d = live[order[dbl_pos]];
      int idx = order[dbl_pos];
      bool role = idx == rules_choice || idx == corrected_choice;
      int correction = level_now == 5 ? -10 : -15;
      // The deduction doubles when the double is nobody's choice and a pass is available instead.
      if (!role && pass_there) correction = level_now == 5 ? -20 : -30;
      if (d.result.calc > 0) {
        d.result.i = (int16_t)(d.result.i + correction);
        log_message(LOG_BID_EXPL, "%se - modify %d imps for pen-double\n", indent, correction);
      } else {
        // Without any calculated deals the IMPs carry little weight, so the distance mark is
        // raised instead. The score counts marks twice, making this 700 points.
        d.mark = (int16_t)(d.mark + 350);
        log_message(LOG_BID_EXPL, "%se - modify distance by 350 for pen-double\n", indent);
      }
    }
    // Direct slam bids beside an artificial four-level bid.
    bool asking = false, slam = false;
    for (int pos = 0; pos < k; pos++) {
      const selectable_call& r = live[order[pos]];
      int call = call_of(r);
      if (!active(pos) || !is_bid(call)) continue;
      // Alert bit 0x04 marks the artificial bid that could have been made first.
      if (call_level(call) == 4 && (r.def.alert & 0x04)) asking = true;
      if (call_level(call) >= 6) slam = true;
    }
    if (asking && slam)
      for (int pos = 0; pos < k; pos++) {
        selectable_call& r = live[order[pos]];
        int call = call_of(r);
        if (!active(pos) || !is_bid(call) || call_level(call) < 6) continue;
        int p = r.result.p, loss;
        // The loss grows as the slam's p gets worse: at the six level p = 450 costs 6 and p = -50
        // costs 11. At the seven level p = 900 costs 6, and better results cost 5.
        if (call_level(call) == 6 && p <= 499) loss = (1050 - p) / 100;
        else if (call_level(call) == 7 && p <= 999) loss = (2100 - p) / 200;
        else loss = 5;
        r.result.i = (int16_t)(r.result.i - loss);
        log_message(LOG_BID_EXPL, "%se - modify %d imps for slam jump %s\n", indent, -loss,
                    get_call_text(call, 'q'));
      }
  }
  int amt = amount(seat);
  if (amt >= 2) log_message(LOG_BID_EXPL, "%se %c: select (#sim %d)", indent, lang_seat_letter(seat), k);
  if (k >= 2) {
    if (amt >= 2) log_message(LOG_BID_EXPL, "\n");
    int first_active = -1;
    for (int pos = 0; pos < k && first_active < 0; pos++)
      if (active(pos)) first_active = pos;
    long d = 0;
    if (first_active >= 0) {
      const selectable_call& f = live[order[first_active]];
      if (extras_rule()) {
        d = f.result.calc;
      } else {
        // Finds the narrowest range known of partner, over both point counts and all four suits.
        // The narrower it is, the better the dealt hands represent him and the more the simulation
        // weighs.
        const player_know* pa = get_best_know(seat, partner_of(seat));
        int e = 400;
        if (pa) {
          int ranges[6] = {pa->max_points - pa->min_points, pa->total_max - pa->total_min, 0, 0, 0, 0};
          for (int s = 0; s < 4; s++) ranges[2 + s] = pa->suits[s].range_max - pa->suits[s].range_min;
          for (int v : ranges)
            if (v < e) e = v;
        }
        if (e < 10) e = 10;
        // Deals with the same result count half, and too few of them are scaled down again. With
        // 20 calculated, 10 same and 40 deals, x is 25 and then 16; a range of 40 gives the factor
        // 120, so d becomes 19.
        long x = f.result.calc + f.result.same / 2;
        if (x < deals && deals > 0) x = (x * x + deals / 2) / deals;
        long in = 160 - e;
        if (in < 50) in = 50;
        d = (x * in + 50) / 100;
        if (amt >= 2)
          log_message(LOG_BID_EXPL, " - factor imp: calc %d same %d simul %d, min pa range %d (%d) = %ld\n",
                      f.result.calc, f.result.same, deals, e, (int)in, d);
      }
    }
    long best_s = 0;
    int best = -1;
    // The margin also bars a call whose own IMPs lead the corrected choice
    // by less, however much the distance terms favour it: added to the
    // score alone it let an opening of 2NT the grading preferred replace
    // the rules' 1C on a lead of 0.4 IMPs a deal.
    int kept = -1;
    // The margin protects the corrected choice only while it is still active; if it was
    // eliminated, or added calls rule, nobody is protected.
    if (!extras_rule())
      for (int pos = 0; pos < k; pos++)
        if (active(pos) && order[pos] == corrected_choice) kept = pos;
    for (int pos = 0; pos < k; pos++) {
      if (!active(pos)) continue;
      int idx = order[pos];
      selectable_call& r = live[idx];
      // Compares the IMPs after the corrections above. A lead of exactly the margin is enough.
      if (kept >= 0 && pos != kept && r.result.i - live[order[kept]].result.i < OVERRIDE_MARGIN) {
        if (amt >= 2)
          log_message(LOG_BID_EXPL, "  - %d. (%s): leads by less than the margin\n", pos,
                      get_call_text(call_of(r), 'q'));
        continue;
      }
      long i = d * r.result.i;
      // Distance and mark are the price of straying from the rules, subtracted from the weighted
      // IMPs.
      long b = 3L * r.distance + 2L * r.mark;
      long s;
      char role = 'S';
      if (extras_rule()) {
        s = i;
      } else {
        if (idx == corrected_choice) {
          role = 'F';
        } else if (idx == rules_choice) {
          role = 'O';
          // With a small weight the simulation says little, so replacing the corrected choice
          // costs extra: 300 at d = 4, 50 at d = 9 and nothing from 10 on.
          if (d <= 9) b += 500 - 50 * d;
        } else {
          b += 50;
          if (d <= 9) b += 500 - 50 * d;
        }
        // With d = 19, a corrected choice at distance 0 and 10 tenths scores 190. Another call at
        // distance 40 and 30 tenths pays 120 + 50 + 190 and scores 570 - 360 = 210, so it wins
        // narrowly.
        if (role != 'F') b += d * OVERRIDE_MARGIN;
        s = i - b;
      }
      if (amt >= 2)
        log_message(LOG_BID_EXPL, "  - %d. (%s %c): i %ld - b %ld = s %ld\n", pos, get_call_text(call_of(r), 'q'),
                    role, i, b, s);
      // A tie keeps the earlier position, which favours the rules' choice at position 0.
      if (best < 0 || s > best_s) {
        best = pos;
        best_s = s;
      }
    }
    if (best >= 0) {
      // The old mark has to be cleared first, because the call returned below is found by its '+'.
      for (int i = 0; i < live_count; i++)
        if (live[i].state == '+') live[i].state = '#';
      live[order[best]].state = '+';
      if (amt >= 2) log_message(LOG_BID_EXPL, " - (best %d.)\n", best);
    }
    // A call without simulated deals has no result to show.
    if (extra_count > 0)
      for (int pos = 0; pos < k && extra_result_count < SELECTABLE_MAX; pos++) {
        if (live[order[pos]].result.total <= 0) continue;
        extra_sim_entry& e = extra_results[extra_result_count++];
        e.call = (int16_t)call_of(live[order[pos]]);
        e.best = 0;
        e.result = live[order[pos]].result;
      }
  } else if (amt >= 2) {
    log_message(LOG_BID_EXPL, "\n");
  }
  int chosen = -1;
  for (int i = 0; i < live_count; i++)
    if (live[i].state == '+') chosen = i;
  // Without a marked candidate the answer is a pass.
  int call = chosen < 0 ? 7 : call_of(live[chosen]);
  if (alert) *alert = chosen < 0 ? 0 : live[chosen].def.alert;
  if (k >= 2 && extra_count > 0)
    for (int i = 0; i < extra_result_count; i++)
      if (extra_results[i].call == call) extra_results[i].best = 1;
  live_count = 0;
  // While an outer list is saved its positions are still needed to store results, so the count is
  // kept.
  if (!simulating()) ordered_count = 0;
  if (amt > 0)
    log_message(LOG_BID_EXPL, "%s - %s %s %s\n", indent, get_fixed_text(128), get_fixed_text(24),
                get_call_text(call, 'q'));
  return call;
}

// Starts a new comparison: earlier results are dropped, and a null list or a count of 0 turns the
// added calls off.
void set_extra_sim_candidates(int deals, int count, const int* calls) {
  if (count > SELECTABLE_MAX) count = SELECTABLE_MAX;
  if (count < 0 || !calls) count = 0;
  for (int i = 0; i < count; i++) extra_calls[i] = calls[i];
  extra_count = count;
  extra_deals = deals;
  extra_result_count = 0;
}
bool has_extra_sim_candidates() { return extra_count > 0; }
int get_extra_sim_count() { return extra_count; }
int get_extra_sim_call(int index) { return index >= 0 && index < extra_count ? extra_calls[index] : 255; }
bool is_extra_sim_candidate(int call) {
  for (int i = 0; i < extra_count; i++)
    if (extra_calls[i] == call) return true;
  return false;
}
int get_extra_sim_deals() { return extra_count > 0 ? extra_deals : 0; }
// The pointer leads into the shared result table, whose entries are reused after the next
// set_extra_sim_candidates.
const extra_sim_entry* find_sim_result(int call) {
  for (int i = 0; i < extra_result_count; i++)
    if (extra_results[i].call == call) return &extra_results[i];
  return nullptr;
}
const extra_sim_entry* get_best_sim_result() {
  for (int i = 0; i < extra_result_count; i++)
    if (extra_results[i].best) return &extra_results[i];
  return nullptr;
}

void set_vary_step(int distance) { vary_distance = distance; }
int get_vary_step() { return vary_distance; }
bool is_varying_hand() { return vary_distance != 0; }

void set_noting_definitions(bool on) { noting_definitions = on; }

void note_interpreted_definition(const gebot* definition, int level) {
  if (!noting_definitions) return;
  // Overwrites definition, level and state in the scratch entry and leaves the rest as it was.
  // Only the last noted definition is available.
  selectable_call* scratch = get_selectable_call(SELECTABLE_MAX);
  scratch->def = *definition;
  // The tree stays with the definition it came from, so the scratch entry must not point to it.
  scratch->def.defs = nullptr;
  scratch->level = (int16_t)level;
  scratch->state = '"';
}
