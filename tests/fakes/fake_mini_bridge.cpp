// Stand-in for the mini-bridge call choice where the rule language itself is
// linked (tests of the rule language).
#include "bidding/rule_services.h"

int mini_exec_bid(int, int, int, int) { return 255; }
