/*
 * Collects distinct candidate calls and has the engine evaluate them for the seat to call. A run
 * saves the simulation, log and progress settings, forces its own, triggers the engine's call
 * choice, copies the results into the list and puts the settings back. The list must be cleared
 * before its first use, because adding relies on its count.
 */
#include "biddingui/simul_candidates.h"

#include <cstdio>
#include <cstdlib>

#include "bidding/config_services.h"
#include "core/auction.h"
#include "game/player_messages.h"
#include "core/log.h"
#include "core/window_hooks.h"

namespace {
const int SIM_MODE_EXT = 2;
}  // namespace

void clear_sim_candidates(sim_candidate_list* list) {
  list->count = 0;
  for (sim_candidate& e : list->entries) e = {NONE, -1, false, false, {}};
}

bool add_sim_candidate(sim_candidate_list* list, int call) {
  if (call == NONE || list->count >= SIM_CANDIDATES_MAX) return false;
  for (int i = 0; i < list->count; i++)
    if (list->entries[i].call == call) return false;
  list->entries[list->count] = {call, list->count, false, false, {}};
  list->count++;
  return true;
}

void run_sim_candidates(sim_candidate_list* list, int deals, bool explain) {
  int seat = get_bidder(), side = seat & 1;
  int mode = get_bidsimul_mode(side);
  bool counts = is_progress_counts_on();
  int amount;
  bool screen, log, error;
  // The old flags are read first because they are written back at the end; screen and error pass
  // through unchanged.
  get_log_channel_flags(LOG_BID_EXPL, &amount, &screen, &log, &error);
  set_log_channel_flags(LOG_BID_EXPL, explain ? 1 : 0, screen, true, error);

  int calls[SIM_CANDIDATES_MAX];
  for (int i = 0; i < list->count; i++) calls[i] = list->entries[i].call;
  // The engine gets at most SELECTABLE_MAX calls, although the list can hold more.
  set_extra_sim_candidates(deals, list->count < SELECTABLE_MAX ? list->count : SELECTABLE_MAX, calls);
  set_bidsimul_mode(side, SIM_MODE_EXT, 'T');
  start_progress();
  set_progress_counts_on(true);
  adv_player_msg(seat, MSG_EVALUATE_CALL, "");
  end_progress();
  set_progress_counts_on(counts);
  // The engine's results are copied: its store is reused by the next run.
  for (int i = 0; i < list->count; i++) {
    // Every entry is overwritten, so a call this run did not cover loses the result of an earlier
    // run.
    sim_candidate& e = list->entries[i];
    const extra_sim_entry* found = find_sim_result(e.call);
    e.has_result = found != nullptr;
    e.chosen = found && found->best;
    e.result = found ? found->result : sim_result{};
  }

  set_extra_sim_candidates(0, 0, nullptr);
  set_bidsimul_mode(side, mode, 'T');
  set_log_channel_flags(LOG_BID_EXPL, amount, screen, log, error);
}

void format_sim_result(const sim_result& r, char* deals_part, int deals_size, char* imps_part, int imps_size) {
  snprintf(deals_part, deals_size, "# %02d :  p %+4d", r.total, r.p);
  // The value is in tenths and its sign is printed separately: -5 gives "-0.5", where plain
  // division would give 0 and lose the minus.
  int i = abs(r.i);
  snprintf(imps_part, imps_size, "i %c%d.%d%sm %d", r.i < 0 ? '-' : '+', i / 10, i % 10, r.i < 0 ? "  " : " ", r.m);
}
