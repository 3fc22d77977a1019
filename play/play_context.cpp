// Owner of the records of one card decision, with the search request the play
// driver fills and the result rows it lends the search.
#include <cstring>

#include "core/pools.h"
#include "play/play_context.h"
#include "play/strength.h"
#include "search/search.h"

namespace {
// Holds the shared records of the card play behind accessor functions, so the play steps work on
// the same state without passing it around. Some records are static, while the analysis context,
// user play info and result tables are allocated on first need and then reused. Access to a deal's
// slot goes through ensure_results, which may move both result tables.
play_context g_play;
analysis_context* g_analysis = nullptr;
candidate_table g_candidates;
deal_result* g_results = nullptr;
deal_result_row* g_rows = nullptr;
int g_capacity = 0;
user_play_info* g_info = nullptr;
int16_t g_estimates[ESTIMATE_COUNTERS];
search_request g_request;

// Both tables share one capacity, so an index valid in one is valid in the other. Growing frees
// the old blocks: pointers obtained earlier must not be used afterwards.
void ensure_results(int deal) {
  int want = get_largest_3n_limit();
  // With a limit of 30, deal 5 asks for 30 slots and deal 30 for 31.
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

// A record that already exists is returned with its contents unchanged.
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

search_request* get_search_request() { return &g_request; }

deal_result_row* get_result_row(int deal) {
  ensure_results(deal);
  return &g_rows[deal];
}
