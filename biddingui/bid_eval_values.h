// The bid evaluation's values without its form: the numbers typed into its
// fields, and the comparison of the user's explanation of a call with what
// the bidding system gives the call. Plain C++ over the game core and the
// bidding engine.
#pragma once

struct player_mem;
struct player_know;

// A field holding a digit: its decimal number in tenths, rounded, at least
// 1; a field without a digit: 0. At most 9 characters are read.
int parse_tenths_field(const char* text);
// The same as a whole number (per cent), without the lower bound.
int parse_percent_field(const char* text);

// Whether the user's explanation (the human explanation record) differs from
// the standard meaning and knowledge of the seat's call, as the viewpoint
// sees it; the trial leaves the engine's knowledge as it was. "_e! no diff
// to standard" goes to the explanation log when it does not.
bool explanation_differs(int seat, int viewpoint, const player_mem* standard_meaning,
                         const player_know* standard_know);
