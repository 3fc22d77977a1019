// Owner of the records of one card decision and of the search's inputs that
// the play driver fills.
#include <cstring>

#include "core/pools.h"
#include "play/play_context.h"
#include "play/strength.h"
#include "search/search.h"

namespace {
play_context g_play;
analysis_context* g_analysis = nullptr;
candidate_table g_candidates;
deal_result* g_results = nullptr;
deal_result_row* g_rows = nullptr;
int g_capacity = 0;
user_play_info* g_info = nullptr;
int16_t g_estimates[ESTIMATE_COUNTERS];

trick_view g_view;
analysis_settings g_settings;
possible_cards g_cards;

// A thread's own inputs for analyses of one deal away from the card
// decision (see own_search_inputs_scope).
struct own_inputs {
  trick_view view;
  analysis_settings settings;
  possible_cards cards;
  deal_result_row row;
};
thread_local own_inputs* t_own = nullptr;
thread_local own_inputs* t_kept = nullptr;

void ensure_results(int deal) {
  int want = get_largest_3n_limit();
  if (deal >= want) want = deal + 1;
  if (g_results && g_capacity >= want) return;
  deal_result* results = (deal_result*)mem_alloc(want * sizeof(deal_result), "pdi-p");
  deal_result_row* rows = (deal_result_row*)mem_alloc(want * sizeof(deal_result_row), "pdi-r");
  memset(results, 0, want * sizeof(deal_result));
  memset(rows, 0, want * sizeof(deal_result_row));
  if (g_results) {
    memcpy(results, g_results, g_capacity * sizeof(deal_result));
    memcpy(rows, g_rows, g_capacity * sizeof(deal_result_row));
    mem_free(g_results);
    mem_free(g_rows);
  }
  g_results = results;
  g_rows = rows;
  g_capacity = want;
}
}  // namespace

play_context* get_play_context() { return &g_play; }

analysis_context* get_analysis_context() {
  if (!g_analysis) {
    g_analysis = (analysis_context*)mem_alloc(sizeof(analysis_context), "contr");
    memset(g_analysis, 0, sizeof *g_analysis);
  }
  return g_analysis;
}

candidate_table* get_candidate_table() { return &g_candidates; }

deal_result* get_deal_result(int deal) {
  ensure_results(deal);
  return &g_results[deal];
}

int get_deal_result_capacity() {
  ensure_results(0);
  return g_capacity;
}

user_play_info* get_user_play_info() { return g_info; }

user_play_info* make_user_play_info() {
  if (!g_info) {
    g_info = (user_play_info*)mem_alloc(sizeof(user_play_info), "upi");
    memset(g_info, 0, sizeof *g_info);
    g_info->player = 255;
    g_info->trick = 13;
  }
  return g_info;
}

int16_t* get_estimate_sums() { return g_estimates; }

// The search's inputs.
trick_view* get_trick_view() { return t_own ? &t_own->view : &g_view; }
analysis_settings* get_analysis_settings() { return t_own ? &t_own->settings : &g_settings; }
possible_cards* get_possible_cards() { return t_own ? &t_own->cards : &g_cards; }
deal_result_row* get_deal_result_row(int deal) {
  if (t_own) return &t_own->row;
  ensure_results(deal);
  return &g_rows[deal];
}

own_search_inputs_scope::own_search_inputs_scope() {
  if (!t_kept) t_kept = new own_inputs();
  t_own = t_kept;
}
own_search_inputs_scope::~own_search_inputs_scope() { t_own = nullptr; }
int get_extra_scenario_count(int) { return 0; }
