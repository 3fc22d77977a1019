// The search's own reading of the request of the analysis under way (kept in
// the session from one analysis to the next) and the two engines' entries
// over it. Internal to search/: the floors above fill a request and call
// `analyse_request` of search.h.
#pragma once
#include "search/search_request.h"

// The request as the session holds it; the pointers below are into it.
search_request& current_request();
trick_view* get_trick_view();
analysis_settings* get_analysis_settings();
possible_cards* get_possible_cards();
deal_result_row* get_deal_result_row(int deal);
int get_extra_scenario_count(int seat);
int request_p_param(int id);
int request_card_prob(int seat, int suit, int rank);
int request_tricks_score(int tricks);

// Analysis of the current request's player on the deal (hands of all four
// seats): 0 every candidate has its slot; 1 deal rejected; 2 analysis
// abandoned (the caller falls back to a legal card).
int analyse_trick_p_q(const search_deal* deal);
int analyse_trick_r(const search_deal* deal);
