// The opening-lead simulation: deals that fit the auction are drawn for the
// leader, each candidate lead is analysed by the card-play search, and the
// scores, IMPs, matchpoints and tricks of each lead go back into the lead
// records of the opening-lead choice.
#include <cstring>

#include "bidding/config_services.h"
#include "bidding/know_blocks.h"
#include "core/auction.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/match_table.h"
#include "core/score.h"
#include "core/types.h"
#include "game/bid_simulation.h"
#include "game/simulated_deals.h"
#include "play/play_params.h"
#include "play/play_services.h"
#include "play/strength.h"
#include "play/think_ceiling.h"
#include "search/search.h"

namespace {

// The outcome of one deal, with index m matching lead slot m. The score is seen from the leader's
// side, but the tricks are those of the declaring side. Weight 0 marks a deal whose analysis
// failed.
struct lead_deal {
  int16_t weight;
  int16_t score[13];
  int16_t tricks[13];
};

}  // namespace

// The factors build on each other and each division rounds down: 30 deals at level 6 in strain 4
// with mode 2 go 40, 53, 70 and end at 105.
int lead_sim_budget(int deals, int mode, int level, int strain) {
  int e = deals;
  if (level >= 5) e = e * 4 / 3;
  if (level >= 6) e = e * 4 / 3;
  if (strain == 4) e = e * 4 / 3;
  if (mode == 2) e = e * 3 / 2;
  return e;
}

// Only the cards are compared; empty entries hold 255 and are passed over before their rank is
// taken.
void mark_lead_card(lead_candidate leads[13], int rank, int suit, int value) {
  for (int i = 0; i < 13; i++)
    if (leads[i].card != 255 && card_rank(leads[i].card) == rank && card_suit(leads[i].card) == suit) {
      leads[i].pref = FORCED_PREF;
      leads[i].meaning = (int16_t)value;
    }
}

// Returns the number of deals analysed, or 0 when nothing was simulated. A nonzero check skips the
// thresholds and the order limit; 2 also analyses the real cards, once, if the leader's hand is
// known.
int do_simul_first_lead(int leader, int check, lead_candidate leads[13], int min_diff) {
  log_message(LOG_PLAY_CHECK, " --> do_simul_first_lead %c (check %d min_diff %d)\n", lang_seat_letter(leader), check,
              min_diff);
  int side = side_of(leader);
  select_param_side(side);
  int d = get_play_strength(side, 'C')->deals;
  // lead_sim_budget grows d by less than four times, so six times covers it. If less capacity is
  // available, h is cut down to that.
  ensure_sim_capacity(6 * d);
  int level = get_contract_level(), strain = get_contract_strain();
  bool doubled = get_double_state() > 1;
  int e = lead_sim_budget(d, get_bidsimul_mode(side), level, strain);
  int h = get_sim_capacity() < e ? get_sim_capacity() : e;
  bool nt = strain == 4;
  // At least 20 deals are needed, and level 1 suit contracts are never simulated unless checked.
  // An undoubled level 2 contract with min_diff 40 needs 30 deals, but with min_diff 30 it needs
  // only 20.
  if (!check && (h < 20 || (level == 1 && (!nt || (!doubled && min_diff > 30) || h < 30)) ||
                 (min_diff > 30 && level == 2 && !doubled && h < 30) ||
                 (min_diff > 30 && level == 3 && !doubled && !nt && h < 30))) {
    log_message(LOG_PLAY_CHECK, " - no simulation\n");
    return 0;
  }
  init_position_tables();
  if (!setup_group_analysis(255, nullptr, 0)) {
    close_position_tables(0);
    return 0;
  }
  for (int m = 0; m < 13; m++) {
    bool take = leads[m].card != 255 && (check || (leads[m].order >= 0 && leads[m].order <= 5));
    set_lead_slot_card(m, take ? leads[m].card : 255);
  }
  bool real = check == 2 && is_seat_hand_known(leader);
  // The buffer is kept between calls and only grows. Old contents do not matter, since only the
  // first n entries, filled in this call, are read.
  static lead_deal* results = nullptr;
  static int result_capacity = 0;
  int wanted = real ? 1 : h;
  if (result_capacity < wanted) {
    delete[] results;
    results = new lead_deal[wanted];
    result_capacity = wanted;
  }
  hand_set deal;
  int n = 0;
  if (!real) prepare_simul_deals(leader, h * 20, 1);
  int declarer = get_declarer();
  byte vul = is_seat_vulnerable(declarer) ? 1 : 0;
  int declaring_side = side_of(declarer);
  while (n < wanted) {
    int weight = 100;
    // A drawn weight of 0 ends the loop early, so n can stay below wanted. The real deal keeps
    // weight 100.
    if (real) deal_from_card_table(&deal);
    else if ((weight = generate_simul_deal(&deal)) == 0) break;
    // A stop request takes effect after this deal is analysed, so its entry is complete.
    bool stop = !real && report_sim_progress(n + 1, wanted);
    set_analysis_budget(side, 0, real ? 4 : 0, 0, real ? 1 : 0);
    lead_deal& r = results[n++];
    r.weight = (int16_t)weight;
    bool ok = analyse_lead_slots(&deal, weight);
    if (get_scoring_kind() == SCORING_MP) set_sim_scoring(2);
    for (int m = 0; m < 13; m++) {
      int t = ok && get_lead_slot_card(m) != 255 ? get_lead_slot_tricks(m, declaring_side) : 0;
      r.tricks[m] = (int16_t)t;
      // The minus turns the declaring side's result into the leader's, so a higher score is a
      // better lead.
      r.score[m] = (int16_t)(ok ? -enter_to_match_table(vul, t, true) : 0);
    }
    set_sim_scoring(0);
    // The failed deal drops out of the averages but still counts in n.
    if (!ok) r.weight = 0;
    if (stop || is_think_time_spent()) break;
  }
  close_position_tables(0);
  // The reference lead: the first with the highest weighted mean score.
  long wt = 0;
  for (int i = 0; i < n; i++) wt += results[i].weight;
  // If every deal failed, ref stays -1; the loop below skips deals of weight 0 before using it as
  // an index.
  int ref = -1;
  long ref_mean = 0;
  for (int m = 0; m < 13; m++) {
    if (get_lead_slot_card(m) == 255 || wt == 0) continue;
    long sum = 0;
    for (int i = 0; i < n; i++) sum += (long)results[i].weight * results[i].score[m];
    if (ref < 0 || sum / wt > ref_mean) {
      ref = m;
      ref_mean = sum / wt;
    }
  }
  for (int m = 0; m < 13; m++) {
    if (get_lead_slot_card(m) == 255) continue;
    long s = 0, imps = 0, mp = 0, tr = 0;
    int used = 0;
    for (int i = 0; i < n; i++) {
      const lead_deal& r = results[i];
      if (!r.weight) continue;
      int diff = r.score[m] - r.score[ref];
      s += (long)r.weight * r.score[m];
      imps += (long)r.weight * points_to_imps(diff) * 100;
      // Better than the reference lead counts 200, equal 100 and worse 0. One equal and one worse
      // deal of the same weight average 50.
      mp += (long)r.weight * (diff == 0 ? 100 : diff > 0 ? 200 : 0);
      tr += (long)r.weight * r.tricks[m] * 100;
      used++;
    }
    lead_candidate& l = leads[m];
    // The sums carry a factor of 100 for IMPs and tricks. IMPs end in tenths, so a mean of -1.5 is
    // stored as -15, and tricks in hundredths, so 9.25 is stored as 925.
    bool enough = wt > 10 && used > 0;
    l.sim_points = (int16_t)(enough ? s / wt : 0);
    l.sim_imps = (int16_t)(enough ? imps / (wt * 10) : 0);
    l.sim_mp = (int16_t)(enough ? mp / wt : 0);
    l.sim_tricks = (int16_t)(enough ? tr / wt : 0);
    l.sim_aux = (int16_t)n;
    l.sim_deals = (int16_t)used;
    l.sim_count = 0;
    log_message(LOG_PLAY_CHECK, " sum result %d=%s (c %d): p=%d i=%d m=%d tr=%d\n", m, card_text(l.card), used,
                l.sim_points, l.sim_imps, l.sim_mp, l.sim_tricks);
  }
  log_message(LOG_PLAY_CHECK, "<-- do_simul_first_lead %c (dmax %d)\n", lang_seat_letter(leader), n);
  return n;
}

