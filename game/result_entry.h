// Entering the result of the deal on the table with what the game knows of
// it (its deal source, the game log's board line, the players' names) and
// sending the board's report to the network's clients when one falls due.
#pragma once
#include "core/types.h"

struct ResultOrigin;

// The origin of the deal on the table.
void make_result_origin(ResultOrigin* out);
// Enters the result (enter_to_match_table) and reports the board when due;
// answers the score.
int enter_deal_result(byte vulnerable, int tricks);
