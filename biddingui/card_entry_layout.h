// Where a card entry window places its card buttons: consecutive control ids
// per suit (spades first, ace down) inside the template's 28 button places
// 218..245. North and South use two rows of 14, East and West four rows of 7.
#pragma once

const int CARD_ENTRY_FIRST_ID = 218;
const int CARD_ENTRY_LAST_ID = 245;
const int CARD_ENTRY_PLACES = 28;

// counts: candidate cards per suit, clubs first (index 0 clubs .. 3 spades).
// base: the first id of each suit, same index. False when there are more
// candidates than places (the window then offers only its text field).
// The bases never let two suits share an id: when the row layout would, the
// suits follow one another without gaps.
bool card_entry_bases(int seat, const int counts[4], int base[4]);
