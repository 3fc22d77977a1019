// Fake of the candidate list of bidding/candidates.h (weak: the real list
// replaces it): keeps every candidate and picks the highest priority.
#include "bidding/candidates.h"

#include "bidding/rule_scopes.h"
#include "tests/fakes/fake_candidates.h"

// Records each candidate with the situation weight and path in force when it was added, and later
// picks the call with the highest sum of priority and weight. Listed calls are kept apart and play
// no part in the choice.
std::vector<fake_candidate> fake_candidates;
std::vector<fake_listed_call> fake_listed_calls;

__attribute__((weak)) void reset_candidates() {
  // Owner 1 means the list owns the definition's memory, which must be freed before clear() drops
  // the last pointer to it.
  for (auto& c : fake_candidates)
    if (c.owner == 1) free_def(c.def.defs);
  fake_candidates.clear();
  fake_listed_calls.clear();
}

__attribute__((weak)) void add_candidate(int seat, const char* file, long line, gebot* definition, int owner) {
  fake_candidate c;
  c.def = *definition;
  c.seat = seat;
  c.file = file ? file : "";
  c.line = line;
  c.owner = owner;
  c.sit_level = get_sit_weight_sum();
  get_sit_path(c.path);
  fake_candidates.push_back(c);
}

__attribute__((weak)) void add_listed_call(const char* file, long line, int call, int priority, int kind) {
  fake_listed_calls.push_back({file ? file : "", line, call, priority, kind});
}

__attribute__((weak)) int process_possbids(int, int) {
  int best = -1, best_priority = 0;
  for (size_t i = 0; i < fake_candidates.size(); i++) {
    int p = fake_candidates[i].def.priority + fake_candidates[i].sit_level;
    // The strict comparison keeps the earlier candidate on a tie: priorities 5 and 3 with weights
    // 0 and 2 both give 5, and the first wins. Testing best < 0 lets a first candidate with a
    // negative sum in.
    if (best < 0 || p > best_priority) {
      best = (int)i;
      best_priority = p;
    }
  }
  return best < 0 ? 7 : fake_candidates[best].def.call;
}
