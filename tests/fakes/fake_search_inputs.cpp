// Stand-in for the play driver's records that the card-play search reads.
#include <cstring>
#include "play/play_services.h"
#include "search/search.h"

// Per thread: each analysing thread reads and writes records of its own,
// as each analysis of the program gets its own.
namespace {
thread_local trick_view g_view;
thread_local analysis_settings g_settings;
thread_local possible_cards g_cards;
thread_local deal_result_row g_rows[4];
}  // namespace

int fake_extra_scenario_count[4];
int fake_tricks_score[14];

__attribute__((weak)) trick_view* get_trick_view() { return &g_view; }
__attribute__((weak)) analysis_settings* get_analysis_settings() { return &g_settings; }
__attribute__((weak)) possible_cards* get_possible_cards() { return &g_cards; }
__attribute__((weak)) deal_result_row* get_deal_result_row(int deal) { return &g_rows[deal & 3]; }
// Each thread reads its own records already.
__attribute__((weak)) own_search_inputs_scope::own_search_inputs_scope() {}
__attribute__((weak)) own_search_inputs_scope::~own_search_inputs_scope() {}
__attribute__((weak)) int get_extra_scenario_count(int seat) { return fake_extra_scenario_count[seat & 3]; }
// The card-play engine's own answers, weak so that a test linking the engine
// gets the real ones.
__attribute__((weak)) int get_p_param(int) { return 0; }
__attribute__((weak)) int get_pb_card_prob(int, int, int) { return 50; }
__attribute__((weak)) int get_tricks_score(int tricks) {
  if (tricks < 0) tricks = 0;
  if (tricks > 13) tricks = 13;
  return fake_tricks_score[tricks];
}
