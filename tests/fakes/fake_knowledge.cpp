// Fake of the conventions and the bid simulation as the rule language and
// the knowledge reach them (bidding/knowledge.h, bidding/bid_context.h).
#include "bidding/bid_context.h"
#include "bidding/knowledge.h"

#include "tests/fakes/fake_knowledge.h"

// Gives the rule language fixed or test-set answers and counts or records what it asks. Convention
// paths are kept as one flat list of steps in call order: opening a level, adding id 5 and closing
// gives -1, 5, -2.
std::vector<int> fake_convention_steps;
int fake_bid_context_fills = 0;
int fake_open_answer = 100;
int fake_overcall_answer = 100;


// The comparison comes out as a defined 0 of boolean type, not as undefined.
__attribute__((weak)) void eval_konventionenvergleich(rule_value* out, int, const zustandsvergleich*) {
  *out = rule_value{0, T_BOOL, 10};
}

__attribute__((weak)) void add_convention_item(int id) { fake_convention_steps.push_back(id); }
__attribute__((weak)) void open_convention_level() { fake_convention_steps.push_back(-1); }
__attribute__((weak)) void close_convention_level() { fake_convention_steps.push_back(-2); }

__attribute__((weak)) void fill_bid_context() { fake_bid_context_fills++; }
__attribute__((weak)) int end_conv() { return 0; }
__attribute__((weak)) int is_opn(int, int, int, int, const hand_suit*, const hand_eval*) { return fake_open_answer; }
// With test 0 the answer is 100 whatever the test has set; the settable answer counts only for
// other values.
__attribute__((weak)) int is_ovc(int test, const ovc_entry*, int, int, const hand_suit*, const hand_eval*) {
  return test ? fake_overcall_answer : 100;
}
