// The steps of a card decision that the play driver's deal loop and the
// algorithm-r run schedule share.
#pragma once
#include "play/play_context.h"

// Attempt cap of the current decision.
int get_attempt_cap();
// One generated deal into the analysis context (attempt counts from 0).
void generate_deal(int attempt, int hidden0, int hidden1, bool last_rejected, const char** trace);
// Weight 0..100 of the generated deal (below 25: drop it).
int weigh_deal(bool no_checks);
// The search request's candidates (from the candidate table), settings and
// tables for an analysis of deal index.
void fill_search_request(search_request* req, int index);
// The search request of the analysis of the context's deal as deal index
// (deep: algorithm r).
void fill_deal_request(int index, bool deep);
// Analyses the analysis context's deal as deal index; 0 accepted, else rejected.
// deep: algorithm r, else the p_q search. Adds the operations to the counts.
int analyse_deal(int index, bool deep);
// Declarer's contract score of every candidate on the deal.
void score_deal(int index);
// Decision-trace switch of the Play.Gener channel at the level.
bool is_gener_on(int level);
// Generation trace line of a deal.
void log_deal_heading(int seat, int attempt_label, int index, bool deep, const char* trace);
// The window asked to play the best card so far, or the card's time budget
// is spent.
bool is_card_decision_cut_short();
// Shows the decision's progress (percent, deals done of deals wanted) and
// asks the window's progress hook whether to cut the decision short.
void report_card_progress(int percent, int done, int of);
// The plan of algorithm r's runs at a trick for strength r and the contract
// level: search range of the full-hand decisions (13 = none), horizon, runs.
void plan_r_runs(int r, int level, int trick, int* first, int* last, int* horizon, int* runs);
// Deals wanted for the decision of the play context (sets the attempt cap).
int decision_deal_count();
// Lowers the weight of deals far from the best card's average; answers how
// many were lowered.
int lower_extreme_weights(int done);
// Runs algorithm r's schedule over n deals; answers the deals analysed.
int run_r_schedule(int seat, int n, int check);
