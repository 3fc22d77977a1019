// The call help: the template's conventions asked of the bidding engine.
#include "bidding/call_help.h"

#include <cstdio>
#include <cstring>

#include "bidding/bid_services.h"
#include "bidding/rule_services.h"

// Turns up to four dot-separated convention names into ids and answers 1 if they are on, 0 if not
// and -1 at the first unknown name; show_call_help hands it to the template display as a callback.
int help_convention_state(int seat, const char* names) {
  int ids[4] = {-1, -1, -1, -1};
  char parts[128];
  // strtok writes into its input, so the split works on a copy, cut at 127 characters.
  snprintf(parts, sizeof parts, "%s", names);
  int n = 0;
  for (char* part = strtok(parts, "."); part && n < 4; part = strtok(nullptr, "."), n++) {
    ids[n] = find_id_by_name(nullptr, nullptr, part);
    if (ids[n] < 0) return -1;
  }
  return is_convention_on(seat, ids) ? 1 : 0;
}

void show_call_help(int seat, int call, int call_index, const HelpRecord* record) {
  show_call_template(seat, call, call_index, record, help_convention_state);
}
