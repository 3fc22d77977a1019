// The call choice by simulation and the opening-lead simulation: the rule
// pass of one call, the deal budgets, the per-deal records of a simulation,
// the auction continuation, the lead analysis of a group of final contracts,
// and the progress hook the window shell installs.
#pragma once
#include <cstdint>

#include "bidding/know_types.h"
#include "play/opening_lead.h"

const int SIM_CANDIDATES_MAX = 6;
const int SIM_DEALS_MAX = 1020;
const int SIM_NO_LIMIT = 10000;

struct sim_lead_entry {
  int16_t score, card, weight;
};
struct sim_candidate_result {
  int16_t flag;       // 1 a double followed the candidate call, 2 limited
  int16_t limit[2];   // N/S, E/W; SIM_NO_LIMIT = none
  int16_t entries;
  int16_t value;
  sim_lead_entry lead[3];
};
struct sim_deal_record {
  uint16_t state;     // 0 analysed, 1 no difference, 2 ignored, 3 dubious (half weight)
  int16_t weight;
  sim_candidate_result results[SIM_CANDIDATES_MAX];
};

// One rule pass: answers the call found or 255.
int run_bid_rules(int bidder, int viewpoint, int mode);
// "off" (second letter f) 1, "ext" (second letter x) 2, else 0.
int parse_bidsimul_mode(const char* text);

// Deal budgets: the bid simulation for D deals of the strength record in the
// side's mode at the contract level in force; the lead simulation for D
// deals of a contract.
int bid_sim_budget(int deals, int mode, int level);
int lead_sim_budget(int deals, int mode, int level, int strain);
// Deals the last bid simulation used (0 when none ran) and the number of
// simulations since the start (for the benchmark and the tests).
int get_last_sim_deals();
long get_sim_count();

// The progress of a running simulation: the hook repaints and answers true
// when the user wants it stopped (the best call so far is taken).
typedef bool (*sim_progress_hook)(int percent, int done, int of);
void set_sim_progress_hook(sim_progress_hook hook);
bool report_sim_progress(int done, int of);

// The result pool "bidsim": records of the current simulation.
void ensure_sim_capacity(int records);
int get_sim_capacity();
sim_deal_record* get_sim_deal_record(int n);

// The auction continuation of candidate c on one simulated deal.
int get_opp_contract_points(int bidder, int c, sim_deal_record* record);
// The score a pair would have made in its old contract when the other side
// bids over it (level 3 or higher): estimated from both hands' knowledge.
int estimate_old_contract_score(int declarer, int level, int strain, int doubled, bool passed_out_after);
// A candidate's value on one deal (the bidder's view) capped by the limit of
// the side that declares: bidding over the other pair's contract loses at
// most what that contract would have scored; a failing one sets no cap.
int cap_by_old_contract(int value, int limit, bool bidder_declares);

// Sums the deal records into the summaries of the ordered calls; answers
// the number of candidates that remain and sets stop.
int sum_simul_res(int bidder, int candidates, int deals, int before, int regular, int* stop,
                  uint8_t* excluded);
// Prepares the lead analysis of a group of final contracts (count 0: the
// contract in force, for the lead simulation); 0 when passed out.
int setup_group_analysis(int bidder, const int* members, int count);
// Tricks of both sides for each lead slot after the analysis of the deal;
// answers false when the analysis gave nothing.
bool analyse_lead_slots(const hand_set* deal, int weight);
int get_lead_slot_card(int slot);
void set_lead_slot_card(int slot, int card);
int get_lead_slot_tricks(int slot, int side);
bool has_slam_holes(const hand_set* deal, int declarer);
bool has_long_side_suit(const hand_set* deal, int declarer, int strain);

// The opening-lead choice (make_attack, play/opening_lead.h) fills the 13
// candidates; the lead simulation writes its results into them.
int do_simul_first_lead(int leader, int check, lead_candidate table[13], int min_diff);
void mark_lead_card(lead_candidate table[13], int rank, int suit, int value);
