// Controls of the conventions fake used by the bidding tests.
#pragma once
#include <vector>

extern std::vector<int> fake_convention_steps;   // id, -1 open, -2 close
extern int fake_bid_context_fills;
// The answers of the opening and overcall tests (100 by default).
extern int fake_open_answer;
extern int fake_overcall_answer;
