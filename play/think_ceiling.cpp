/*
 * Holds one budget shared by the whole process and, for each thread, a start time with the
 * milliseconds allowed. Starting the clock copies the card or call figure into the thread, so a
 * later change of budget leaves a running decision alone. A worker thread begins without a ceiling
 * until it is handed the pair of the thread it works for.
 */
#include "play/think_ceiling.h"

#include <chrono>

const think_budget kShippedThinkBudget = {1000, 700};

namespace {

think_budget g_budget = {0, 0};

using think_clock = std::chrono::steady_clock;
thread_local think_clock::time_point t_started;
thread_local int t_budget_ms = 0;

}  // namespace

void set_think_budget(const think_budget& budget) { g_budget = budget; }
const think_budget& get_think_budget() { return g_budget; }

void start_think_clock(think_kind kind) {
  t_started = think_clock::now();
  t_budget_ms = kind == THINK_CARD ? g_budget.card_ms : g_budget.call_ms;
}

bool is_think_time_spent() {
  if (t_budget_ms <= 0) return false;
  auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(think_clock::now() - t_started);
  return spent.count() >= t_budget_ms;
}

long long get_think_deadline() {
  if (t_budget_ms <= 0) return 0;
  // Widened before multiplying: from 2148 ms on, the nanoseconds would overflow an int.
  return get_think_clock().started_ns + (long long)t_budget_ms * 1000000;
}

think_clock_state get_think_clock() {
  return {(long long)std::chrono::duration_cast<std::chrono::nanoseconds>(t_started.time_since_epoch()).count(),
          t_budget_ms};
}

void set_think_clock(const think_clock_state& clock) {
  t_started = think_clock::time_point(std::chrono::duration_cast<think_clock::duration>(
      std::chrono::nanoseconds(clock.started_ns)));
  t_budget_ms = clock.budget_ms;
}
