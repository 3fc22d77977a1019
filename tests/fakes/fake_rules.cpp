// Stand-in for the bidding engine's rule language.
#include <cstring>

#include "bidding/rule_services.h"
#include "tests/fakes/fake_journal.h"

// The answer is 255 in each mode, so a call chosen by the test has to be made inside the
// fake_choose_call callback, which runs for mode 0 only.
int mini_exec_bid(int bidder, int viewpoint, int mode, int given_call) {
  fake_note("mini_exec_bid %d %d %d %d", bidder, viewpoint, mode, given_call);
  if (mode == 0 && fake_choose_call) fake_choose_call(bidder);
  return 255;
}

// The header is read without a check and must not be null.
void record_call_meaning(const char* text, const ExtKnowHeader* header, int) {
  fake_note("record_call_meaning <%s> %d %c", text, header->call, header->origin);
}

const char* get_id(int) { return "rule-id"; }

const char* format_rule_pos() { return "file test.rce line 1 "; }

// Identifiers known to the tests: "Stayman" 1, "Texas" 2.
int find_id_by_name(int*, int*, const char* name) {
  if (strcmp(name, "Stayman") == 0) return 1;
  if (strcmp(name, "Texas") == 0) return 2;
  return -1;
}
