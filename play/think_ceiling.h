// The ceiling on think time: a card or a call stops taking further deals
// into account once its time budget is spent, and the best so far stands.
// Without a budget (0, the engines' default) a decision takes every deal its
// strength asks for, whatever the time; the program sets the shipped budget
// at start-up.
#pragma once

struct think_budget {
  int card_ms;  // wall-clock milliseconds per card (0 = no ceiling)
  int call_ms;  // per call
};

// The budget the program ships: a card or a call at the start strength ends
// within 1.5 s on a four-core machine (the deal under analysis when the
// budget runs out stops at the deadline and does not count).
extern const think_budget kShippedThinkBudget;

void set_think_budget(const think_budget& budget);
const think_budget& get_think_budget();

// The clock of the decision the calling thread works on.
enum think_kind { THINK_CARD, THINK_CALL };
void start_think_clock(think_kind kind);
// True once that decision has spent its budget.
bool is_think_time_spent();
// When that decision's budget runs out, on the steady clock in nanoseconds
// (0 = no ceiling): the deadline of the analyses it asks for.
long long get_think_deadline();

// The clock of the calling thread's decision, handed to the worker threads
// that analyse for it, so that they too start no new work once it is spent.
struct think_clock_state {
  long long started_ns;  // steady clock
  int budget_ms;         // 0 = no ceiling
};
think_clock_state get_think_clock();
void set_think_clock(const think_clock_state& clock);
