// Controls of the conventions and simulation fake used by the bidding tests.
#pragma once
#include <vector>

extern bool fake_simulation_running;
extern std::vector<int> fake_convention_steps;   // id, -1 open, -2 close
extern int fake_bid_context_fills;
