// The closed room seen from the main instance: opened with the first deal of
// a match that compares with it, and its results read deal by deal.
#pragma once

// Starts the closed room when the comparison asks for it and it is not open:
// its configuration and the match state are saved first.
void open_closed_room();
// Reads the closed room's result of the deal (the next line of its log).
void report_closed_room_deal(int deal);
// A new deal: the score's deal counters count down and the closed room opens
// when it is due.
void count_new_deal();
