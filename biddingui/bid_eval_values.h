// The bid evaluation's values without its form: the numbers typed into its
// fields. Plain C++.
#pragma once

// A field holding a digit: its decimal number in tenths, rounded, at least
// 1; a field without a digit: 0. At most 9 characters are read.
int parse_tenths_field(const char* text);
// The same as a whole number (per cent), without the lower bound.
int parse_percent_field(const char* text);
