// The simulation of one call: deals that fit the auction are drawn, every
// candidate call is continued to the end of the auction on each deal, the
// final contracts are grouped by declarer and strain, each group's leads are
// analysed by the card-play search once, and every candidate's contract is
// scored from the bidder's side. The sums in points, IMPs and matchpoints
// against the best candidate go to the selection. An inconsistent state of
// the engine gives up the simulation (the rules' call stands), never the
// program.
#include <cstdio>
#include <cstring>
#include <vector>

#include "bidding/config_services.h"
#include "bidding/know_blocks.h"
#include "bidding/knowledge.h"
#include "bidding/rule_memory.h"
#include "bidding/selection.h"
#include "core/auction.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/match_table.h"
#include "core/pools.h"
#include "core/score.h"
#include "core/texts.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "core/worker_pool.h"
#include "game/bid_simulation.h"
#include "game/call_choice.h"
#include "game/simulated_deals.h"
#include "play/play_services.h"
#include "play/strength.h"
#include "play/think_ceiling.h"
#include "search/search.h"

namespace {

// The final contract of one candidate on the current deal, the lead
// records of its opening leader and what the leader's partner has shown.
struct sim_contract_record {
  // A declarer of 255 means the call leads to no contract: the deal was passed out, or the
  // candidate was already eliminated. Such records take no part in the lead analysis and score
  // zero. doubled is 1 for undoubled and higher for doubled contracts.
  int declarer, strain, level, doubled;
  int partner_len[4];   // the leader's partner's expected lengths
  lead_candidate leads[13];
  int lead_card;
};

// Record n-1 holds deal number n. A run never deals more than capacity records, so
// ensure_sim_capacity must have been called before run_bid_simulation.
sim_deal_record* pool = nullptr;
int capacity = 0;
// Scratch space for the deal being bid, overwritten by the next one. Each bid_deal takes its own
// copy, because scoring happens only after the whole batch has been bid.
sim_contract_record contracts[SIM_CANDIDATES_MAX];
// Set by give_up and cleared at the start of each run. The dealing and scoring loops test it, and
// a run that ends with it set returns 0 deals.
bool given_up = false;
bool was_penalty_x = false;
int last_deals = 0;
long simulations = 0;

// The lead analysis of one group.
struct lead_context {
  int declarer, leader, strain;
  int slot[13];
  int tricks[13][2];
};
// Filled by setup_group_analysis on the dealing thread. The jobs copy what they need out of it, so
// the workers never read it; only analyse_lead_slots searches straight from it.
lead_context lead_ctx;

int amount(int seat) { return get_select_log_amount(LOG_BID_EXPL, seat); }

// Writes the engine's current contract, which the match table and the search setup then work from.
// Callers inside a run put the auction back afterwards with restore_auction_keep_saved.
void set_contract(int declarer, int strain, int level, int doubled) {
  set_declarer(declarer);
  set_contract_strain(strain);
  set_contract_level(level);
  set_double_state(doubled);
}

// Only logs and raises the flag. The caller has to return by itself, and the loops above it stop
// when they see given_up.
void give_up(const char* why, int value) {
  log_message(LOG_SYSERR, "bidsimul percent inconsistency (%d)\n", value);
  log_message(LOG_SYSERR, "%s: simulation given up, the rules' call stands\n", why);
  given_up = true;
}

// Sorts the candidates by final contract, descending; passed out first.
void order_contracts(int k, int order[]) {
  // Declarer weighs most, then strain, level and doubling, so candidates with the same declarer
  // and strain end up adjacent and can be cut into groups. Declarer 2 in strain 4 at level 3,
  // undoubled, gives 2040301; a declarer of 255 outranks every seat.
  auto key = [](int c) {
    const sim_contract_record& r = contracts[c];
    return (long)r.declarer * 1000000 + r.strain * 10000 + r.level * 100 + r.doubled;
  };
  for (int i = 0; i < k; i++) order[i] = i;
  // The comparison is strict, so equal contracts keep their candidate order and the loop is sure
  // to end.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < k; i++)
      if (key(order[i + 1]) > key(order[i])) {
        int t = order[i];
        order[i] = order[i + 1];
        order[i + 1] = t;
        swapped = true;
      }
  }
}

// Tenths by which the weight of a making lead is multiplied when another lead defeats the
// contract. The columns are: neither sign, an ace among the defeating leads, a defeating lead in
// the partner's long suit, and both. Lower factors give the defeating leads more say.
const int kDefeatFactor[8][4] = {
    {10, 10, 10, 10},   // level 1, 2
    {9, 9, 9, 9},       // 3, suit
    {8, 8, 5, 3},       // 3, notrump
    {8, 8, 8, 8},       // 4, suit
    {7, 7, 5, 3},       // 4, notrump
    {7, 6, 6, 4},       // 5
    {6, 4, 4, 3},       // 6
    {5, 2, 2, 1},       // 7
};
int defeat_factor(int level, int strain, bool ace, bool partner) {
  // Levels 5 to 7 are their own row numbers; only levels 3 and 4 have separate rows for suit and
  // notrump (strain 4). 3NT beaten by an ace in partner's long suit is row 2, column 3, factor 3.
  int row = level <= 2 ? 0 : level == 3 ? (strain == 4 ? 2 : 1) : level == 4 ? (strain == 4 ? 4 : 3) : level + 0;
  int col = (ace ? 1 : 0) + (partner ? 2 : 0);
  return kDefeatFactor[row][col];
}

// Controlled suits of the declaring pair for a grand slam.
int controlled_suits(const hand_set* deal, int declarer, int strain) {
  int dummy = partner_of(declarer), n = 0;
  for (int s = 0; s < 4; s++) {
    const hand_suit& a = deal->suits[declarer][s];
    const hand_suit& b = deal->suits[dummy][s];
    bool controlled;
    // held[11] is the king and held[12] the ace. A king in either hand controls any suit. Without
    // it the trump suit and every suit at notrump count as open, while a side suit still counts
    // with a void, or with a singleton in one hand and the ace in either.
    if (a.held[11] || b.held[11]) controlled = true;
    else if (s == strain || strain == 4) controlled = false;
    else if (a.length == 0 || b.length == 0) controlled = true;
    else controlled = (a.length == 1 || b.length == 1) && (a.held[12] || b.held[12]);
    n += controlled ? 1 : 0;
  }
  return n;
}

// The lead analysis of one group of candidates (the same declarer and
// strain) on one deal, as a job of its own: everything the search reads is
// copied in, so that the jobs of several deals run at once on the worker
// threads.
struct lead_job {
  hand_set deal;
  int weight, bidder_side, declarer, leader, strain, level;
  // Indexed by the number of tricks, 0 to 13, for the group's contract.
  int32_t scores[14];
  int slot[13];
  int tricks[13][2];
  think_clock_state clock;  // the call's clock, for the worker that runs the job
  // False when the group has no contract or the analysis gave no result; score_group then books a
  // plain zero for its candidates.
  bool active;
  bool out_of_time;         // the analysis stopped at the call's deadline
};

// A simulated deal between its auctions and the scoring of its groups.
struct bid_deal {
  int n;                  // the deal's number (from 1)
  hand_set deal;
  sim_contract_record contracts[SIM_CANDIDATES_MAX];
  // group_len is filled only at the position in order where a group begins and is zero elsewhere.
  // Groups of two and three candidates give 2, 0, 3, 0, 0, and loops step by i += group_len[i].
  int order[SIM_CANDIDATES_MAX], group_len[SIM_CANDIDATES_MAX];
  int first_job;          // its groups' jobs from here on, in group order
  bool analysed, stop;
  int n_max;              // the deal budget after this deal's auctions
};

bool analyse_leads(const hand_set* deal, int weight, int leader, int declarer, int trump, int level,
                   const int32_t scores[14], const int slot[13], int tricks[13][2]);

// The group's job, made after the deal's auctions: the group's contract and
// leads as the analysis in turn would find them.
void prepare_lead_job(int bidder, const int* members, int count, const hand_set* deal, int weight, lead_job* job) {
  memset(job, 0, sizeof *job);
  job->clock = get_think_clock();
  // This sets the engine's contract to that of the group's first member, which has the highest
  // level because order is descending. The level and the score table below belong to that
  // contract; the other members share the resulting tricks but are scored at their own level.
  job->active = setup_group_analysis(bidder, members, count) != 0;
  if (!job->active) return;
  job->deal = *deal;
  job->weight = weight;
  job->bidder_side = side_of(bidder);
  job->declarer = lead_ctx.declarer;
  job->leader = lead_ctx.leader;
  job->strain = lead_ctx.strain;
  job->level = get_contract_level();
  memcpy(job->slot, lead_ctx.slot, sizeof job->slot);
  // The table is computed here, while the group's contract is still set, so that the worker does
  // not depend on the engine's contract state.
  byte vul = is_seat_vulnerable(job->declarer) ? 1 : 0;
  for (int t = 0; t < 14; t++) job->scores[t] = enter_to_match_table(vul, t, true);
}

// Runs on any thread of the pool, in the thread's own search session.
void run_lead_job(int index, void* data) {
  lead_job& job = static_cast<lead_job*>(data)[index];
  if (!job.active) return;
  // The clock has to be in place first, because analyse_leads takes its deadline from it.
  set_think_clock(job.clock);
  set_contract_analysis_budget(job.bidder_side, job.level, job.strain, 0, -2, 0, 0);
  init_position_tables();
  // The flag changes its meaning here from "has a contract" to "has results".
  job.active = analyse_leads(&job.deal, job.weight, job.leader, job.declarer, job.strain, job.level, job.scores,
                             job.slot, job.tricks);
  // Separates an analysis cut off by the deadline, which discards the deal, from one that failed
  // for another reason, which is scored as zero.
  job.out_of_time = !job.active && is_think_time_spent();
  close_position_tables(0);
}

// One of the deal's lead analyses stopped at the call's deadline.
bool deal_ran_out_of_time(const bid_deal& bd, const std::vector<lead_job>& jobs) {
  // A deal without analysis made no jobs, so its first_job would point at those of a later deal.
  if (!bd.analysed) return false;
  size_t job = (size_t)bd.first_job;
  // Each group made exactly one job, so the job index advances by one while i jumps over the whole
  // group.
  for (int i = 0; i < SIM_CANDIDATES_MAX && bd.group_len[i]; i += bd.group_len[i], job++)
    if (jobs[job].out_of_time) return true;
  return false;
}

// Scores the candidates of one group on deal n from its analysed leads.
void score_group(int bidder, const int* members, int count, const bid_deal& bd, const lead_job& job,
                 sim_deal_record* rec) {
  const hand_set* deal = &bd.deal;
  int n = bd.n;
  bool active = job.active;
  int bidder_side = side_of(bidder);
  bool extras = has_extra_sim_candidates();
  for (int k = 0; k < count && !given_up; k++) {
    int c = members[k];
    sim_candidate_result& res = rec->results[c];
    const sim_contract_record& con = bd.contracts[c];
    res.entries = 0;
    // One neutral entry of score 0 and weight 100 stands in for the leads, so that sum_simul_res
    // can still pair this candidate with the reference.
    if (!active) {
      res.entries = 1;
      res.lead[0] = sim_lead_entry{0, 255, 100};
      res.value = 0;
      continue;
    }
    // The tricks are common to the group, but level and doubling are the candidate's own, so the
    // contract is set again for each member.
    set_contract(con.declarer, con.strain, con.level, con.doubled);
    int side = side_of(con.declarer);
    byte vul = is_seat_vulnerable(con.declarer) ? 1 : 0;
    bool log = amount(bidder) > 0;
    if (log)
      log_message(LOG_BID_EXPL, " %s #%02d %c:%d=%s(ml NS:%d EW:%d):", get_fixed_text(14), n,
                  get_fixed_text(24)[0], c, get_call_text(get_ordered_call(c, nullptr), 'q'), res.limit[0],
                  res.limit[1]);
    if (!extras) set_sim_scoring(get_scoring_kind() == SCORING_MP ? 2 : 1);
    bool defeated = false, ace = false, partner = false;
    // At most three leads are scored. The slot's card and tricks come from the group's analysis,
    // while the order and the weight come from this candidate's own lead records.
    for (int m = 0; m < 13 && res.entries < 3; m++) {
      int card = job.slot[m];
      if (card == 255 || con.leads[m].order > 2) continue;
      int t = job.tricks[m][side];
      int score = enter_to_match_table(vul, t, true);
      char mark = ' ';
      if (score < 1) {
        // When the bidder's side was under a penalty double, its failing undoubled contract is
        // scored as if doubled. The double state is put back at once, because the next lead is
        // scored with it.
        if (was_penalty_x && side == bidder_side && con.doubled == 1) {
          set_double_state(2);
          score = enter_to_match_table(vul, t, true);
          set_double_state(con.doubled);
          mark = 'x';
        }
        defeated = true;
        // These two signs choose the column of the defeat factor: an ace that beats the contract,
        // and a beating lead in a suit where the leader's partner has an expected length above 49.
        if (card_rank(card) == 12) ace = true;
        if (con.partner_len[card_suit(card)] > 49) partner = true;
      } else {
        if (!extras && con.doubled > 1 && res.flag == 1) {
          set_double_state(1);
          score = enter_to_match_table(vul, t, true);
          set_double_state(con.doubled);
          mark = 'n';
        }
        if (side == bidder_side && con.level >= 6) {
          // The declarer's sure tricks: the fewest any analysed lead leaves him.
          int sure = 13;
          // This contract makes on the present lead, but another analysed lead may leave fewer
          // tricks, and a slam that depends on the lead should not count in full. The minimum runs
          // over all the group's slots, not only the three scored here.
          for (int q = 0; q < 13; q++)
            if (job.slot[q] != 255 && job.tricks[q][side] < sure) sure = job.tricks[q][side];
          bool holes = has_slam_holes(deal, con.declarer) && !has_long_side_suit(deal, con.declarer, con.strain);
          // A grand slam is marked down when some lead leaves at most 12 tricks and either fewer
          // than three suits are controlled or the hand has holes. A score of 1510 becomes 1132
          // with 12 sure tricks and 755 with fewer.
          if (con.level == 7 && sure <= 12 && (controlled_suits(deal, con.declarer, con.strain) < 3 || holes)) {
            score = sure == 12 ? score * 3 / 4 : score / 2;
            mark = sure == 12 ? 't' : 's';
          } else if (con.level == 6 && sure <= 11 && t == 12 && holes) {
            score = sure == 11 ? score * 3 / 4 : score / 2;
            mark = sure == 11 ? 't' : 's';
          }
        }
      }
      if (log) log_message(LOG_BID_EXPL, " %s %d%c", card_text(card), score, mark);
      // The table scores from the declarer's side; from here on a positive score is good for the
      // bidder.
      if (side != bidder_side) score = -score;
      res.lead[res.entries++] = sim_lead_entry{(int16_t)score, (int16_t)card, con.leads[m].rel_value};
    }
    // Once any scored lead beats the contract, the leads that let it make lose weight, rounded to
    // the nearest unit. In 3NT beaten by an ace, the factor 8 turns a weight of 60 into 48; if
    // partner is long there too, factor 3 leaves 18.
    if (defeated) {
      int f = defeat_factor(con.level, con.strain, ace, partner);
      for (int e = 0; e < res.entries; e++) {
        // The scores already have the bidder's sign, so a contract made by the opponents is a
        // negative one.
        bool makes = side == bidder_side ? res.lead[e].score > 0 : res.lead[e].score < 0;
        if (makes) res.lead[e].weight = (int16_t)((f * res.lead[e].weight + 5) / 10);
      }
      if (log) log_message(LOG_BID_EXPL, " [f%d (a%d,p%d)]", f, ace ? 1 : 0, partner ? 1 : 0);
    }
    if (!extras) set_sim_scoring(0);
    // No lead passed the filter, so there is nothing to average; the whole simulation is dropped
    // rather than this candidate alone.
    if (res.entries == 0) {
      give_up("score_group", 0);
      return;
    }
    long w = 0, sum = 0;
    for (int e = 0; e < res.entries; e++) {
      w += res.lead[e].weight;
      sum += (long)res.lead[e].score * res.lead[e].weight;
    }
    // Total weights from 5 to 19 are logged but still used; at 4 or less the mean would carry no
    // meaning, and at zero the division below would fail.
    if (w <= 19) log_message(LOG_SYSERR, "bidsimul percent inconsistency (%ld)\n", w);
    if (w <= 4) {
      give_up("score_group", (int)w);
      return;
    }
    int old = (int)(sum / w);
    // If the cap changes the mean, flag 2 tells sum_simul_res to compare the single capped value,
    // since the separate lead scores no longer add up to it.
    int value = cap_by_old_contract(old, res.limit[side], side == bidder_side);
    if (value != old) {
      res.flag = 2;
      if (log) log_message(LOG_BID_EXPL, " : p=%d / ml to %d\n", old, value);
    } else if (log) {
      log_message(LOG_BID_EXPL, " : p=%d\n", value);
    }
    res.value = (int16_t)value;
  }
}

}  // namespace

// The value is seen from the bidder's side. With a limit of 620, the bidder's own result of -800
// becomes -620, and a gain of 800 against the opponents' contract becomes 620. A negative limit,
// an old contract that fails, caps nothing.
int cap_by_old_contract(int value, int limit, bool bidder_declares) {
  // The cap bounds a loss; an old contract that would have failed books no
  // gain the continuation did not score.
  if (limit < 0) return value;
  if (bidder_declares && value < -limit) return -limit;
  if (!bidder_declares && value > limit) return limit;
  return value;
}

int get_last_sim_deals() { return last_deals; }
long get_sim_count() { return simulations; }

// The pool never shrinks. Growing frees the old block without copying it, so earlier results are
// lost and pointers from get_sim_deal_record no longer hold.
void ensure_sim_capacity(int records) {
  if (records > SIM_DEALS_MAX) records = SIM_DEALS_MAX;
  if (capacity >= records) return;
  if (pool) mem_free(pool);
  pool = (sim_deal_record*)mem_alloc(sizeof(sim_deal_record) * records, "bidsim");
  capacity = records;
  // When the pools are rebuilt or reset the records go too (they are a
  // block of their own, freed here).
  add_pool_release_hook([](int) {
    mem_free(pool);
    pool = nullptr;
    capacity = 0;
  });
}
int get_sim_capacity() { return capacity; }
sim_deal_record* get_sim_deal_record(int n) { return n >= 0 && n < capacity ? &pool[n] : nullptr; }

// Returns 0 when there is no declarer. With a count of 0 it keeps the engine's present contract
// and leaves the lead slots as they are, so that the caller can fill them through
// set_lead_slot_card.
int setup_group_analysis(int bidder, const int* members, int count) {
  (void)bidder;
  if (members && count > 0) {
    const sim_contract_record& first = contracts[members[0]];
    set_contract(first.declarer, first.strain, first.level, first.doubled);
  }
  int declarer = get_declarer();
  if (declarer > 3) return 0;
  lead_ctx.declarer = declarer;
  lead_ctx.leader = next_seat(declarer);
  lead_ctx.strain = get_contract_strain();
  memset(lead_ctx.tricks, 0, sizeof lead_ctx.tricks);
  if (count == 0) return 1;
  // The slots are the union of the members' leads: a slot is searched if any member gives it a
  // card of order 0 to 2 with a positive weight. Where several members do, the last one sets the
  // card.
  for (int m = 0; m < 13; m++) lead_ctx.slot[m] = 255;
  for (int k = 0; k < count; k++) {
    const sim_contract_record& r = contracts[members[k]];
    for (int m = 0; m < 13; m++)
      if (r.leads[m].card != 255 && r.leads[m].order >= 0 && r.leads[m].order <= 2 && r.leads[m].rel_value > 0)
        lead_ctx.slot[m] = r.leads[m].card;
  }
  return 1;
}

int get_lead_slot_card(int slot) { return slot >= 0 && slot < 13 ? lead_ctx.slot[slot] : 255; }
void set_lead_slot_card(int slot, int card) {
  if (slot >= 0 && slot < 13) lead_ctx.slot[slot] = card;
}
int get_lead_slot_tricks(int slot, int side) { return slot >= 0 && slot < 13 ? lead_ctx.tricks[slot][side & 1] : 0; }

// Runs the search on the calling thread with the slots of lead_ctx. It needs a successful
// setup_group_analysis first, and the engine's contract must still be the one set there.
bool analyse_lead_slots(const hand_set* deal, int weight) {
  int32_t scores[14];
  byte vul = is_seat_vulnerable(lead_ctx.declarer) ? 1 : 0;
  for (int t = 0; t < 14; t++) scores[t] = enter_to_match_table(vul, t, true);
  return analyse_leads(deal, weight, lead_ctx.leader, lead_ctx.declarer, lead_ctx.strain, get_contract_level(), scores,
                       lead_ctx.slot, lead_ctx.tricks);
}

namespace {

// Builds a search request for a single deal before the first card is played, seen by the opening
// leader with all hands open, and stores both sides' tricks for each candidate lead. On false the
// tricks array is left untouched.
bool analyse_leads(const hand_set* deal, int weight, int leader, int declarer, int trump, int level,
                   const int32_t scores[14], const int slot[13], int tricks[13][2]) {
  search_deal sd;
  memset(&sd, 0, sizeof sd);
  for (int p = 0; p < 4; p++)
    for (int s = 0; s < 4; s++) {
      memcpy(sd.row[p][s].has, deal->suits[p][s].held, 13);
      sd.row[p][s].len = deal->suits[p][s].length;
    }
  search_request req;
  memset(&req, 0, sizeof req);
  req.deal = sd;
  req.engine = ENGINE_P_Q;
  trick_view* tv = &req.view;
  tv->player = (byte)leader;
  tv->partner = (byte)partner_of(leader);
  tv->declarer = (byte)declarer;
  tv->plays_for = (byte)leader;
  tv->my_side = (byte)side_of(leader);
  tv->other_side = (byte)side_of(declarer);
  tv->declaring_side = (byte)side_of(declarer);
  tv->my_side_declares = 0;
  tv->trump = (byte)trump;
  memset(tv->card, 255, 4);
  tv->leader = tv->winning_seat = (byte)leader;
  // No card is on the table yet, so the led and winning cards and suits are marked 255.
  tv->led_card = tv->winning_card = tv->led_suit = tv->winning_suit = 255;
  tv->led_rank = tv->winning_rank = 15;
  tv->sees_all_hands = 1;
  tv->contract_level = level;
  tv->last_dcl_lead = tv->last_dcl_leader = 255;
  memset(tv->closed, 255, sizeof tv->closed);
  possible_cards* pc = &req.cards;
  // The search wants its cards without gaps, so this maps each entry back to its slot. Leads in
  // slots 0, 3 and 7 become entries 0, 1 and 2, and slot_of holds 0, 3, 7.
  int slot_of[13];
  int n = 0;
  for (int i = 0; i < 13; i++) pc->entry[i].card = 255;
  for (int m = 0; m < 13; m++) {
    int card = slot[m];
    // Empty slots are skipped, and so are cards the leader does not hold on this deal.
    if (card == 255 || !deal->suits[leader][card_suit(card)].held[card_rank(card)]) continue;
    slot_of[n] = m;
    pc->entry[n++].card = (byte)card;
  }
  if (n == 0) return false;
  pc->count = n;
  req.settings.origin = 1;
  req.settings.deals = 1;
  req.settings.deadline_ns = get_think_deadline();
  deal_result_row row_of_deal;
  memset(&row_of_deal, 0, sizeof row_of_deal);
  deal_result_row* row = &row_of_deal;
  row->weight = (uint16_t)weight;
  req.rows = row;
  req.row_count = 1;
  // The score table, search tables, control state and suit context must all be ready before
  // analyse_request starts.
  set_tricks_scores(scores);
  fill_search_tables(&req);
  reset_search_control();
  set_suit_context(trump, partner_of(declarer));
  clear_search_abandoned();
  if (analyse_request(req, current_search_session()).status != 0) return false;
  for (int i = 0; i < n; i++) {
    const search_result& r = row->slot[i].result;
    tricks[slot_of[i]][0] = r.sum_ns;
    tricks[slot_of[i]][1] = r.sum_ew;
  }
  return true;
}

}  // namespace

// Counts missing kings in suits where both hands hold at least two cards, and missing queens where
// both hold at least three and fewer than ten together. One suit can count twice: a 4-4 fit
// without king and queen gives two, and one more hole elsewhere reaches three.
bool has_slam_holes(const hand_set* deal, int declarer) {
  int dummy = partner_of(declarer), count = 0;
  for (int s = 0; s < 4; s++) {
    const hand_suit& a = deal->suits[declarer][s];
    const hand_suit& b = deal->suits[dummy][s];
    if (!a.held[11] && !b.held[11] && a.length >= 2 && b.length >= 2) count++;
    if (!a.held[10] && !b.held[10] && a.length >= 3 && b.length >= 3 && a.length + b.length < 10) count++;
  }
  return count >= 3;
}

// Looks for a source of discards outside trumps; at notrump no suit is skipped. Seven cards
// together with six in one hand is enough alone. A 5-2 suit is enough alone only in a suit
// contract; notrump needs two of them.
bool has_long_side_suit(const hand_set* deal, int declarer, int strain) {
  int dummy = partner_of(declarer), strong = 0, weak = 0;
  for (int s = 0; s < 4; s++) {
    if (s == strain) continue;
    int a = deal->suits[declarer][s].length, b = deal->suits[dummy][s].length;
    int longer = a > b ? a : b;
    if (a + b >= 7 && longer >= 6) strong++;
    else if (a + b >= 7 && longer >= 5) weak++;
  }
  return strong > 0 || weak >= 2 || (weak == 1 && strain != 4);
}

// Works in three modes. With before set it is the interim sum, which drops clear losers and stores
// a result only for a sole survivor; with regular set it stores all results and drops closer
// losers; with neither it only stores the final figures. Returns the number of candidates left.
int sum_simul_res(int bidder, int k, int deals, int before, int regular, int* stop, uint8_t* excluded) {
  if (amount(bidder) > 0)
    log_message(LOG_BID_EXPL, "  --> sum_simul_res at %d, before=%d regular=%d\n", deals, before, regular);
  *stop = !before && !regular;
  // Deals of state 3 count with half their weight. States 1 and 2 are left out of the averages
  // altogether.
  auto used_weight = [](const sim_deal_record& r) { return r.state == 3 ? r.weight / 2 : r.weight; };
  // The reference: the first candidate with the highest mean value.
  int ref = 0;
  long best_mean = 0;
  for (int c = 0; c < k; c++) {
    long w = 0, sum = 0;
    for (int n = 0; n < deals; n++) {
      const sim_deal_record& r = pool[n];
      if (r.state != 0 && r.state != 3) continue;
      w += used_weight(r);
      sum += (long)used_weight(r) * r.results[c].value;
    }
    long mean = w ? sum / w : 0;
    if (c == 0 || mean > best_mean) {
      best_mean = mean;
      ref = c;
    }
  }
  sim_result summary[SIM_CANDIDATES_MAX];
  memset(summary, 0, sizeof summary);
  int best_i = 0;
  bool have_best = false;
  for (int c = 0; c < k; c++) {
    if (excluded[c]) continue;
    long wt = 0, sw_score = 0, sw_imps = 0, sw_mp = 0;
    int same = 0, ignored = 0, used = 0;
    for (int n = 0; n < deals; n++) {
      const sim_deal_record& r = pool[n];
      if (r.state == 1) {
        same++;
        continue;
      }
      if (r.state == 2) {
        ignored++;
        continue;
      }
      long w = used_weight(r);
      const sim_candidate_result& a = r.results[ref];
      const sim_candidate_result& b = r.results[c];
      long score, imps, mp;
      // A capped value has no matching lead scores, so the two values are compared directly. IMPs
      // are kept in hundredths and matchpoints as 200, 100 or 0.
      if (a.flag == 2 || b.flag == 2) {
        score = b.value;
        imps = points_to_imps(b.value - a.value) * 100L;
        mp = b.value == a.value ? 100 : b.value > a.value ? 200 : 0;
      } else {
        long pw_sum = 0, s_sum = 0, i_sum = 0, m_sum = 0;
        for (int x = 0; x < a.entries; x++)
          for (int y = 0; y < b.entries; y++) {
            // Every lead against the candidate is paired with every lead against the reference,
            // weighted by the product of both weights. Weights of 100 and 50 give 500; products
            // below 10 fall to zero, and a deal with no weight left is skipped.
            long pw = (long)b.lead[y].weight * a.lead[x].weight / 10;
            int diff = b.lead[y].score - a.lead[x].score;
            pw_sum += pw;
            s_sum += pw * b.lead[y].score;
            i_sum += pw * points_to_imps(diff) * 100L;
            m_sum += pw * (diff == 0 ? 100 : diff > 0 ? 200 : 0);
          }
        if (pw_sum == 0) continue;
        score = s_sum / pw_sum;
        imps = i_sum / pw_sum;
        mp = m_sum / pw_sum;
      }
      wt += w;
      sw_score += w * score;
      sw_imps += w * imps;
      sw_mp += w * mp;
      used++;
    }
    sim_result& s = summary[c];
    // With too little weight the summary stays zero. Otherwise i comes out in tenths of an IMP: a
    // mean gain of 2.5 IMPs is 250 in sw_imps per unit of weight and is stored as 25.
    if (wt > 10 && used > 0) {
      s.p = (int16_t)(sw_score / wt);
      s.i = (int16_t)(sw_imps / (wt * 10));
      s.m = (int16_t)(sw_mp / wt);
    }
    s.total = (int16_t)(same + ignored + used);
    s.calc = (int16_t)used;
    s.same = (int16_t)same;
    if (amount(bidder) > 0 || has_extra_sim_candidates())
      log_message(LOG_BID_EXPL, " = %s %c:%d=%s (# %d): p=%d i=%d m=%d\n", get_fixed_text(51),
                  get_fixed_text(24)[0], c, get_call_text(get_ordered_call(c, nullptr), 'q'), used, s.p, s.i, s.m);
    // The reference was chosen by mean points, so a different candidate can have the best IMP
    // figure; eliminations are measured from that one.
    if (!have_best || s.i > best_i) {
      best_i = s.i;
      have_best = true;
    }
  }
  int remain = 0, last = -1;
  for (int c = 0; c < k; c++) {
    if (excluded[c]) continue;
    bool extra = is_extra_sim_candidate(get_ordered_call(c, nullptr));
    if (before) {
      // At the interim sum a candidate is dropped only when more than 3.0 IMPs behind, twice the
      // margin used later, because fewer deals support the figure. Extra candidates are never
      // dropped.
      if (!extra && summary[c].i < best_i - 30) {
        excluded[c] = 1;
        eliminate_ordered_call(c);
        log_message(LOG_BID_EXPL, "  - elim bid %d = %s\n", c, get_call_text(get_ordered_call(c, nullptr), 'q'));
        continue;
      }
    } else {
      store_sim_result(c, &summary[c]);
      // The loser is only left out of the count here; the elimination follows below, and only if
      // more than one candidate remains.
      if (regular && !extra && summary[c].i < best_i - 15) continue;
    }
    remain++;
    last = c;
  }
  if (remain == 1) {
    *stop = 1;
    // The interim mode has stored nothing so far, so the sole survivor needs its result written
    // before the run stops.
    if (before) store_sim_result(last, &summary[last]);
  } else if (regular && remain > 1) {
    for (int c = 0; c < k; c++)
      if (!excluded[c] && !is_extra_sim_candidate(get_ordered_call(c, nullptr)) && summary[c].i < best_i - 15) {
        excluded[c] = 1;
        eliminate_ordered_call(c);
        log_message(LOG_BID_EXPL, "  - elim bid %d = %s\n", c, get_call_text(get_ordered_call(c, nullptr), 'q'));
      }
  }
  if (amount(bidder) > 0) log_message(LOG_BID_EXPL, "  <-- sum_simul_res: remain %d stop=%d\n", remain, *stop);
  return remain;
}

namespace {

// Whether the rules would have made partner's last call on the simulated
// deal, when that call was an artificial bid (a key-card answer, a transfer,
// a cue bid) made just before the right-hand opponent's call. The deals are
// drawn after the knowledge, whose lengths, points and card chances cannot
// hold what such a bid counts: after 4NT and a five-spade answer (two key
// cards and the trump queen), four in ten simulated partners held one key
// card, so a grand slam that makes looked worse than six.
bool fits_partners_call(int bidder, const hand_set* deal) {
  int last = get_last_call_index();
  int partner = partner_of(bidder);
  // The test applies only if partner made the call before last; otherwise any deal is accepted.
  if (last < 1 || get_call_seat(last - 1) != partner) return true;
  int call = get_call(last - 1);
  // Strains 0 to 4 are real bids; passes, doubles and bids without the artificial mark need no
  // check.
  if (call % 16 > 4 || !(get_call_alert(last - 1) & 0x04)) return true;
  set_simul_hands(bidder, deal);
  // Two calls are taken back, the right-hand opponent's and then partner's, so that find_bid
  // chooses again from partner's position at that time.
  undo_last_call();
  undo_last_call();
  int again = find_bid(partner, partner, 1, 255);
  // The state must be restored before returning on either answer, because the candidates' auctions
  // start from it.
  restore_and_spread_rule_memory(bidder);
  k_bid_simul_back();
  restore_auction_keep_saved();
  return again == call;
}

}  // namespace

// Returns the number of deals behind the stored results, or 0 when the simulation was given up and
// the rules' call has to stand.
int run_bid_simulation(int bidder, int k, int budget) {
  if (k > SIM_CANDIDATES_MAX) k = SIM_CANDIDATES_MAX;
  simulations++;
  if (amount(bidder) > 0)
    log_message(LOG_BID_EXPL, " --> Simulation %s, # %s = %d (max = %d)\n", get_seat_name(bidder), get_fixed_text(23),
                k, budget);
  uint8_t excluded[SIM_CANDIDATES_MAX] = {0};
  was_penalty_x = false;
  given_up = false;
  // Finds out whether the standing double was for penalty. The right-hand opponent's call is
  // examined first, then the left-hand opponent's when partner has called 7 (call % 16) since.
  // order here matters, as the nearer double is the one that stands.
  if (get_double_state() > 1) {
    const player_mem* rho = get_player_mem(bidder, previous_seat(bidder), 0);
    const player_mem* lho = get_player_mem(bidder, next_seat(bidder), 0);
    const player_mem* pa = get_player_mem(bidder, partner_of(bidder), 0);
    int by_rho = 0;
    if (rho && rho->call % 16 == 5) {
      by_rho = 1;
      was_penalty_x = (rho->flags & 0x08) != 0;
    } else if (pa && pa->call % 16 == 7 && lho && lho->call % 16 == 5 && (lho->flags & 0x08)) {
      was_penalty_x = true;
    }
    if (amount(bidder) > 0) log_message(LOG_BID_EXPL, " -- was_penalty_x %d, by_rho %d\n", was_penalty_x, by_rho);
  }
  // The first target is the budget, limited by the pool; j_max bounds later growth. With a budget
  // of 40 and room for 100, the interim sum comes at deal 26, the regular one at 40, and an
  // extension goes to 60.
  int n_max = capacity < budget ? capacity : budget;
  int j_max = 2 * budget;
  set_bid_simulation_running(true);
  start_progress();
  // The saves nest: the end of the function undoes them in the reverse order, selectable calls
  // first and the auction last. A new exit from the loop must still reach that part.
  save_auction();
  k_bid_simul_on();
  save_rule_memory(bidder);
  push_selectable_calls();
  prepare_simul_deals(bidder, n_max * 20, 0);
  int n = 0, no_diff = 0, unfit = 0;
  bool interim_done = false, extended = false;
  bool extras = get_extra_sim_deals() > 0;
  // The deals are dealt and bid in turn on this thread, a batch at a time;
  // the batch's lead analyses run on the worker threads, and the deals are
  // scored in their order. A batch ends where the next deal depends on the
  // scores (the interim and final sums, a stop), so every thread count
  // gives the same call.
  int threads = get_worker_count();
  // With eight workers a batch holds up to 16 deals; with one worker each deal is scored before
  // the next is drawn.
  size_t batch_size = threads > 1 ? 2 * (size_t)threads : 1;
  std::vector<bid_deal> batch;
  std::vector<lead_job> jobs;
  batch.reserve(batch_size);
  hand_set deal;
  bool ended = false;
  while (!ended && n < n_max && !given_up) {
    batch.clear();
    jobs.clear();
    while (batch.size() < batch_size && n < n_max) {
      int weight = generate_simul_deal(&deal);
      if (weight == 0) {
        ended = true;
        break;
      }
      if (!fits_partners_call(bidder, &deal)) {
        // Another deal is drawn; where hardly any fits, the deals found
        // make the call.
        if (++unfit > 4 * n_max) {
          ended = true;
          break;
        }
        continue;
      }
      // The record is taken only after the deal has passed the partner check, so rejected deals
      // leave no gaps in the pool.
      sim_deal_record* rec = &pool[n];
      n++;
      bool stop_asked = report_sim_progress(n, n_max);
      memset(rec, 0, sizeof *rec);
      rec->weight = (int16_t)weight;
      for (int c = 0; c < k; c++) {
        sim_contract_record& con = contracts[c];
        memset(&con, 0, sizeof con);
        for (lead_candidate& l : con.leads) l.card = 255;
        con.lead_card = 255;
        // An eliminated candidate keeps its place in the arrays with an empty contract, so that
        // candidate numbers stay the same through the run.
        if (excluded[c]) {
          con.declarer = 255;
          con.strain = 7;
          con.doubled = 1;
          continue;
        }
        if (amount(bidder) > 10)
          log_message(LOG_BID_EXPL, " ## set_simul_hands %c d#=%d b#=%d\n", lang_seat_letter(bidder), n, c + 1);
        set_simul_hands(bidder, &deal);
        // Continues the auction with candidate c; the final contract is then read from the
        // engine's state. The record is passed along, and its state is checked further down.
        get_opp_contract_points(bidder, c, rec);
        con.declarer = get_declarer();
        if (con.declarer > 3) con.declarer = 255;
        con.strain = get_contract_strain();
        con.level = get_contract_level();
        con.doubled = get_double_state();
        if (con.declarer != 255) {
          int leader = next_seat(con.declarer);
          const player_know* pk = side_of(con.declarer) == side_of(bidder)
                                      ? get_mirr_record(bidder, partner_of(leader))
                                      : get_best_know(bidder, partner_of(leader));
          for (int s = 0; s < 4; s++) con.partner_len[s] = pk->suits[s].exp_len;
          con.lead_card = make_attack(leader, 0, 1, con.leads);
        }
        // Puts knowledge and auction back, so that the next candidate starts from the same
        // position as this one.
        restore_and_spread_rule_memory(bidder);
        k_bid_simul_back();
        restore_auction_keep_saved();
      }
      batch.emplace_back();
      bid_deal& bd = batch.back();
      bd.n = n;
      bd.deal = deal;
      memcpy(bd.contracts, contracts, sizeof bd.contracts);
      order_contracts(k, bd.order);
      int* group_len = bd.group_len;
      memset(bd.group_len, 0, sizeof bd.group_len);
      for (int i = 0; i < k;) {
        int j = i + 1;
        while (j < k && contracts[bd.order[j]].declarer == contracts[bd.order[i]].declarer &&
               contracts[bd.order[j]].strain == contracts[bd.order[i]].strain)
          j++;
        group_len[i] = j - i;
        i = j;
      }
      // If every candidate reaches the same contract with the same opening lead, the search could
      // not tell them apart, and the deal is only counted as state 1. Extra candidates switch this
      // shortcut off.
      bool no_difference = group_len[0] == k && !extras;
      for (int c = 1; c < k && no_difference; c++) {
        const sim_contract_record& a = contracts[c];
        const sim_contract_record& b = contracts[0];
        no_difference = a.declarer == b.declarer && a.strain == b.strain && a.level == b.level &&
                        a.doubled == b.doubled && (a.declarer == 255 || a.lead_card == b.lead_card);
      }
      // Kept as an index, because the vector may move its jobs as it grows.
      bd.first_job = (int)jobs.size();
      bd.analysed = !(rec->state == 2 || no_difference);
      if (!bd.analysed) {
        if (rec->state == 2) {
          if (amount(bidder) > 0) log_message(LOG_BID_EXPL, " --- deal %d ignored!\n", n);
        } else {
          rec->state = 1;
          if (amount(bidder) > 0) log_message(LOG_BID_EXPL, " --- no difference for d %d!\n", n);
        }
        // Every second deal skipped this way raises the target by one, so that skipped deals cost
        // only part of the sample. The pool size and j_max still limit it.
        if (++no_diff % 2 == 0) {
          int grown = n_max < capacity ? n_max + 1 : capacity;
          n_max = grown < j_max ? grown : j_max;
        }
      } else {
        for (int i = 0; i < k; i += group_len[i]) {
          jobs.emplace_back();
          prepare_lead_job(bidder, bd.order + i, group_len[i], &deal, weight, &jobs.back());
          restore_auction_keep_saved();
        }
      }
      restore_auction_keep_saved();
      // Later deals of the same batch may raise n_max, so the scoring pass compares with the
      // target as it stood at this deal.
      bd.n_max = n_max;
      bd.stop = stop_asked || is_think_time_spent();
      // The batch must end where a sum is due, since that sum may eliminate candidates or stop the
      // run before another deal is bid.
      if (bd.stop || (n == (2 * n_max) / 3 && !extras && !interim_done) || n == n_max) break;
    }
    run_worker_jobs((int)jobs.size(), run_lead_job, jobs.data());
    for (const bid_deal& bd : batch) {
      sim_deal_record* rec = &pool[bd.n - 1];
      // A half-analysed deal would compare candidates unequally, so it and the deals after it are
      // left out of the count.
      if (deal_ran_out_of_time(bd, jobs)) {
        // The call's budget ran out in the middle of this deal's analyses:
        // the deals before it make the call; without any, the rules' call stands.
        n = bd.n - 1;
        ended = true;
        if (n == 0) given_up = true;
        if (amount(bidder) > 0) log_message(LOG_BID_EXPL, " --- deal %d out of time\n", bd.n);
        break;
      }
      if (bd.analysed) {
        const lead_job* job = &jobs[bd.first_job];
        for (int i = 0; i < k && !given_up; i += bd.group_len[i], job++) {
          score_group(bidder, bd.order + i, bd.group_len[i], bd, *job, rec);
          restore_auction_keep_saved();
        }
        restore_auction_keep_saved();
      }
      // After a stop request the current deal is fully scored and still counts.
      if (given_up || bd.stop) {
        n = bd.n;
        ended = true;
        break;
      }
      int stop = 0;
      if (bd.n == (2 * bd.n_max) / 3 && !extras && !interim_done) {
        interim_done = true;
        sum_simul_res(bidder, k, bd.n, 1, 0, &stop, excluded);
        if (stop) {
          ended = true;
          break;
        }
      }
      // On reaching the target for the first time, the regular sum runs and, if several candidates
      // remain, the target grows once by half. The second time, or with extra candidates, the loop
      // ends. If the pool allows no growth, the outer condition ends it.
      if (bd.n == bd.n_max) {
        if (extended || extras) {
          ended = true;
          break;
        }
        sum_simul_res(bidder, k, bd.n, 0, 1, &stop, excluded);
        if (stop) {
          ended = true;
          break;
        }
        int grown = 3 * bd.n / 2;
        if (grown > j_max) grown = j_max;
        if (grown > capacity) grown = capacity;
        n_max = grown;
        extended = true;
      }
    }
    if (is_think_time_spent()) ended = true;
  }
  int stop = 0;
  // Always the last sum, over exactly the deals that count, so the stored results replace those of
  // the regular sum. After a give-up nothing is stored here.
  if (!given_up) sum_simul_res(bidder, k, n, 0, 0, &stop, excluded);
  pop_selectable_calls();
  restore_rule_memory();
  k_bid_simul_off();
  restore_auction();
  close_position_tables(0);
  set_bid_simulation_running(false);
  end_progress();
  if (amount(bidder) > 0) log_message(LOG_BID_EXPL, "<-- Simulation %s (# %d)\n", get_seat_name(bidder), n);
  last_deals = given_up ? 0 : n;
  return given_up ? 0 : n;
}

bool sim_was_given_up() { return given_up; }
