// Controls of the candidate-list fake used by the bidding tests.
#pragma once
#include <string>
#include <vector>

#include "bidding/candidates.h"

struct fake_candidate {
  gebot def;
  int seat;
  std::string file;
  long line;
  int owner;
  int sit_level;
  int16_t path[12];
};
struct fake_listed_call {
  std::string file;
  long line;
  int call, priority, kind;
};
extern std::vector<fake_candidate> fake_candidates;
extern std::vector<fake_listed_call> fake_listed_calls;
// Empties the list (freeing the definitions it owns) and picks the call of
// the highest priority (7 when the list is empty).
void fake_reset_candidates();
int fake_process_possbids();
