// The cards of the hand entry dialog without the windows: the pool of free
// cards, the four sorted hands, moving a card between them, and the checks of
// OK. Plain C++ over the game core's texts.
#pragma once
#include "core/play_start.h"

const int HAND_ENTRY_NONE = 255;

// Pool: indexed suit * 13 + rank (suit 0 clubs, rank 0 two); the card code
// while the card is free. Hands: packed from the first slot, spades ace
// first, HAND_ENTRY_NONE after the last card.
struct hand_entry_cards {
  int pool[52];
  int slots[4][13];
};

// The dialog's exchange array: 13 places per seat (North first), a hand of n
// cards in the seat's last n places, its highest card at the last place.
void cards_from_hands(const int hands[52], hand_entry_cards* cards);
void cards_to_hands(const hand_entry_cards& cards, int hands[52]);
int hand_entry_count(const hand_entry_cards& cards, int seat);
// False when the hand is full (the caller beeps) or the card not free.
bool hand_entry_insert(hand_entry_cards* cards, int seat, int card);
// The card of the slot back into the pool; 255 for an empty slot.
int hand_entry_remove(hand_entry_cards* cards, int seat, int place);
void hand_entry_clear(hand_entry_cards* cards);

// The checks of OK over the hands and the play start position (contract 0:
// none). While the auction or the play runs (gstat 3 or more) only dummy is
// checked. False with the detail for the refusal text.
bool check_hand_entry(const hand_entry_cards& cards, const play_start& start, int gstat, int dummy,
                      char detail[64]);
