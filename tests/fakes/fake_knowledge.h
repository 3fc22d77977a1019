// Controls of the knowledge fake used by the bidding tests.
#pragma once
#include <vector>

#include "bidding/rule_tree.h"

struct fake_relation {
  int seat;
  set_relation* relation;
};
extern bool fake_simulation_running;
extern std::vector<fake_relation> fake_relations;
extern std::vector<int> fake_convention_steps;   // id, -1 open, -2 close
void fake_free_relations();
