// The call help with the bidding engine's conventions (core/help.h shows the
// template).
#pragma once
#include "core/help.h"

// Whether the seat plays the convention named by up to four rule names joined
// by '.': 1 on, 0 off, -1 when the rules know no such name.
int help_convention_state(int seat, const char* names);
// The record's topic of "BIDDING" for the call with the index in the auction.
void show_call_help(int seat, int call, int call_index, const HelpRecord* record);
