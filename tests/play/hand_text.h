// Hands written as text for the hand-check tests: "AK72.QT5.K.9843" is
// spades, hearts, diamonds, clubs; "-" or an empty field is a void.
#pragma once
#include <cstring>

#include "bidding/know_types.h"

inline hand_suit suit_of(const char* cards) {
  hand_suit s{};
  for (const char* c = cards; *c && *c != '.'; c++) {
    const char* at = strchr("23456789TJQKA", *c);
    if (!at) continue;
    s.held[at - "23456789TJQKA"] = 1;
    s.length++;
  }
  return s;
}

// Fills four suits, clubs first in the array.
inline void hand_of(const char* text, hand_suit out[4]) {
  const char* p = text;
  for (int s = 3; s >= 0; s--) {
    out[s] = suit_of(p);
    const char* dot = strchr(p, '.');
    p = dot ? dot + 1 : p + strlen(p);
  }
}
