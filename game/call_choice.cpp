// The computer's call: one rule pass over the bidder's bidding system, then,
// where the rules leave close candidates and the deal budget allows, the
// simulation of deals that fit the auction; the selection makes the call.
// The interpreting modes only run the rules. Also the explanation records
// of the humans.
#include <cstdio>
#include <cstring>

#include "game/call_choice.h"
#include "bidding/bid_services.h"
#include "bidding/candidates.h"
#include "bidding/config_services.h"
#include "bidding/know_blocks.h"
#include "bidding/know_updates.h"
#include "bidding/knowledge.h"
#include "bidding/rule_interp.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_scanner.h"
#include "bidding/rule_services.h"
#include "bidding/selection.h"
#include "core/auction.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "game/bid_simulation.h"
#include "game/player_messages.h"
#include "game/simulated_deals.h"
#include "play/play_params.h"
#include "play/play_services.h"
#include "play/think_ceiling.h"

namespace {

sim_progress_hook progress_hook = nullptr;

// Seat relation as seen from the viewpoint: 0 itself, 1 the next seat, 2 partner, 3 the previous
// seat.
int relation_of(int bidder, int viewpoint) {
  if (bidder == viewpoint) return 0;
  if (bidder == next_seat(viewpoint)) return 1;
  if (bidder == partner_of(viewpoint)) return 2;
  return 3;
}

}  // namespace

// The simulation itself (call_simulation.cpp).
int run_bid_simulation(int bidder, int candidates, int budget);
bool sim_was_given_up();

int parse_bidsimul_mode(const char* text) {
  if (!text || !text[0]) return 0;
  char c = text[1];
  return c == 'f' || c == 'F' ? 1 : c == 'x' || c == 'X' ? 2 : 0;
}

void set_sim_progress_hook(sim_progress_hook hook) { progress_hook = hook; }
bool report_sim_progress(int done, int of) {
  int percent = of > 0 ? done * 100 / of : 100;
  set_progress(percent, done, of);
  return progress_hook && progress_hook(percent, done, of);
}

// Low levels get fewer deals, and each step rounds down: 200 deals in mode 2 become 300, then 210
// at level 2. SIM_DEALS_MAX caps the result.
int bid_sim_budget(int deals, int mode, int level) {
  int j = deals;
  if (mode == 2) j = j * 3 / 2;
  if (level <= 2) j = j * 7 / 10;
  else if (level == 3) j = j * 8 / 10;
  else if (level == 4) j = j * 9 / 10;
  return j < SIM_DEALS_MAX ? j : SIM_DEALS_MAX;
}

int run_bid_rules(int bidder, int viewpoint, int mode) {
  int relation = relation_of(bidder, viewpoint);
  reset_candidates();
  // While a hand is being varied, the calls collected by earlier passes must stay selectable.
  if ((mode == 0 || mode == 1) && !is_varying_hand()) clear_selectable_calls();
  int scratch = (bidder == viewpoint && mode != 2) || mode == 3 ? 2 : 0;
  select_rule_slot(viewpoint, bidder, scratch, true);
  aktiv_adv_know(viewpoint);
  bool interpret = true;
  int call = 7;
  // These passes explain a call already made, so it is looked up first; a choosing pass keeps the
  // pass as its placeholder.
  if (mode == 2 || mode == 3 || bidder != viewpoint) {
    call = get_round_call(bidder, 4);
    if (call == NONE) call = 7;
    // From the second round on, another pass by a side that has only passed skips the rules and
    // gets the default meaning.
    if (call % 16 == 7 && has_side_only_passed(bidder) && get_bid_round_after_passes(bidder) >= 2)
      interpret = false;
  }
  bool explained = false;
  int kind = get_player_type(bidder);
  // A player's own explanation goes before the rules, except in mode 3; the default record then
  // carries the mark P instead of N.
  if (mode != 3 && interpret && kind != KIND_COMPUTER && apply_user_explanation(bidder, viewpoint)) {
    interpret = false;
    explained = true;
  }
  int result = 255;
  if (interpret) {
    set_rule_context(bidder, viewpoint, relation, mode, call);
    int amount = get_select_log_amount(LOG_BID_EXPL, bidder);
    if (bidder == viewpoint && (amount > 1 || (amount == 1 && get_vary_step() == 0)))
      log_message(LOG_BID_EXPL, "%s===================================\n", get_select_indent());
    load_rule_text();
    do_sit(0, 0, 0);
    result = process_possbids(bidder, 0);
    if (result != 255) {
      if (!is_bid_simulation_running() && (mode == 2 || mode == 4) && get_analyse_bids_in_mode())
        check_call_against_hand(bidder, viewpoint, result);
      if (relation == 1) clear_cond_tree_cache();
      return result;
    }
  }
  // No rule explained the call: a default meaning.
  player_mem record{};
  // Modes 0 and 1 fill this record without storing it, as they have no made call to explain.
  record.name = -1;
  record.kind = 2;
  record.call = call;
  record.trump = 4;
  record.min_contract = 255;
  record.mark = explained ? 'P' : 'N';
  if (mode >= 2) record_call_meaning("", &record, true);
  if (!interpret) calc_adv_know(bidder);
  if (relation == 1) clear_cond_tree_cache();
  return result;
}

int find_bid(int bidder, int viewpoint, int mode, int given_call) {
  bidder &= 3;
  viewpoint &= 3;
  int side = side_of(bidder);
  // The auction continuation calls find_bid inside a running simulation. Such a nested call leaves
  // the clock and the parameter side alone and starts no simulation of its own, which would
  // otherwise recurse.
  bool nested = is_bid_simulation_running();
  if (!nested) {
    select_param_side(side_of(viewpoint));
    start_think_clock(THINK_CALL);
  }
  int rules_call = run_bid_rules(bidder, viewpoint, mode);
  if (mode >= 2) return rules_call;
  int sim_mode = get_bidsimul_mode(side);
  vary_bidhand(bidder, nested ? 1 : sim_mode);
  clear_hand_tree_cache();
  int candidates = 1, deals = 0;
  if (!nested) {
    int d = get_play_strength(side, 'C')->deals;
    int j = bid_sim_budget(d, sim_mode, get_level_at_turn(bidder));
    // Six records per deal up to SIM_DEALS_MAX: 100 deals reserve 600, 200 reserve 1020. A
    // configured extra number of deals replaces the scaled budget and reserves again for itself.
    ensure_sim_capacity(6 * d < SIM_DEALS_MAX ? 6 * d : SIM_DEALS_MAX);
    if (get_extra_sim_deals() > 0) {
      j = get_extra_sim_deals();
      ensure_sim_capacity(6 * j < SIM_DEALS_MAX ? 6 * j : SIM_DEALS_MAX);
      if (j > SIM_DEALS_MAX) j = SIM_DEALS_MAX;
    }
    candidates = order_selectable_calls(bidder, sim_mode, j, given_call);
    // A single candidate leaves nothing to compare, so no deals are spent on it.
    if (candidates >= 2) {
      deals = run_bid_simulation(bidder, candidates, j);
      if (sim_was_given_up()) candidates = 1;
    }
  }
  bool chosen = false;
  // Looked up before the selection runs: without a call in state '+' its answer is dropped for the
  // rules' call, or for a pass when the rules found none.
  for (int i = 0; i < get_selectable_count(); i++) chosen = chosen || get_selectable_call(i)->state == '+';
  int alert = 0;
  int call = select_simulated_call(bidder, &alert, candidates, deals);
  // Without a selectable call the rules' answer stands.
  if (!chosen) call = rules_call == 255 ? 7 : rules_call;
  // Evaluation ends here, before the auction is touched.
  if (mode == 1) {
    set_proposed_bid(call);
    return call;
  }
  // A refused call becomes a pass without alert, so that the auction still moves on.
  if (!add_call(call / 16, call % 16, alert)) {
    log_message(LOG_SYSERR, "bid %s not possible\n", get_call_text(call, 'q'));
    call = 7;
    alert = 0;
    add_call(0, 7, 0);
  }
  set_call_alert(bidder, alert, 0);
  // Must follow add_call, because mode 2 looks up the call just made. Only the bidder's own view
  // is updated; the other seats' reading is left to the caller.
  run_bid_rules(bidder, bidder, 2);
  return call;
}

// Only narrows what is known: minima are raised and maxima lowered. Values are in tenths, so a
// maximum of 400 points or 130 cards says nothing and is skipped, and 0 counts as not stated. The
// derived knowledge is recalculated once, after all limits are in.
void enter_know_record(int bidder, const player_know* record) {
  if (!record) return;
  if (record->min_points > 0) raise_know_min_points(bidder, record->min_points, false);
  if (record->max_points > 0 && record->max_points < 400) lower_know_max_points(bidder, record->max_points, false);
  for (int s = 0; s < 4; s++) {
    const suit_know& k = record->suits[s];
    if (k.min_len > 0) raise_know_length_min(bidder, s, k.min_len, false, false);
    if (k.max_len > 0 && k.max_len < 130) lower_know_length_max(bidder, s, k.max_len, false, false);
  }
  calc_adv_know(bidder);
}
