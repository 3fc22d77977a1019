/*
 * Keeps each of the 52 cards in exactly one place, the pool or a seat's slots. Clearing puts them
 * all in the pool, and insert and remove then move single cards while keeping the hands sorted and
 * without gaps. Loading goes through insert as well, so it obeys the same rules. check_hand_entry
 * changes nothing and judges the hands by their counts.
 */
#include "biddingui/hand_entry_rules.h"

#include <cstdio>

#include "core/letters.h"
#include "core/types.h"

namespace {

// Higher first: spades before hearts before diamonds before clubs.
int order(int card) { return card_suit(card) * 13 + card_rank(card); }
int pool_index(int card) { return card_suit(card) * 13 + card_rank(card); }

bool holds(const hand_entry_cards& cards, int seat, int card) {
  for (int c : cards.slots[seat])
    if (c == card) return true;
  return false;
}

}  // namespace

void hand_entry_clear(hand_entry_cards* cards) {
  for (int suit = 0; suit < 4; suit++)
    for (int rank = 0; rank < 13; rank++) cards->pool[suit * 13 + rank] = card_code(rank, suit);
  for (auto& hand : cards->slots)
    for (int& c : hand) c = HAND_ENTRY_NONE;
}

// Reading from the last place visits the highest card first. A card that occurs twice stays with
// the first seat to get it, since insert then no longer finds it in the pool.
void cards_from_hands(const int hands[52], hand_entry_cards* cards) {
  hand_entry_clear(cards);
  for (int seat = 0; seat < 4; seat++)
    for (int i = 12; i >= 0; i--) {
      int card = hands[seat * 13 + i];
      if (is_card_code(card)) hand_entry_insert(cards, seat, card);
    }
}

void cards_to_hands(const hand_entry_cards& cards, int hands[52]) {
  for (int seat = 0; seat < 4; seat++) {
    int n = hand_entry_count(cards, seat);
    for (int i = 0; i < 13; i++) hands[seat * 13 + i] = HAND_ENTRY_NONE;
    // Slot 0 goes to place 12: a hand of two cards fills places 12 and 11 and leaves 0 to 10
    // empty.
    for (int p = 0; p < n; p++) hands[seat * 13 + 12 - p] = cards.slots[seat][p];
  }
}

// Stops at the first empty slot, so the count is right only while hands are packed.
int hand_entry_count(const hand_entry_cards& cards, int seat) {
  int n = 0;
  while (n < 13 && cards.slots[seat][n] != HAND_ENTRY_NONE) n++;
  return n;
}

bool hand_entry_insert(hand_entry_cards* cards, int seat, int card) {
  if (!valid_seat(seat) || !is_card_code(card) || cards->pool[pool_index(card)] != card) return false;
  int n = hand_entry_count(*cards, seat);
  if (n == 13) return false;
  int* hand = cards->slots[seat];
  int p = 0;
  while (p < n && order(hand[p]) > order(card)) p++;
  // Shifts from the end so that no card is overwritten before it is moved. n is at most 12 here,
  // so hand[n] exists.
  for (int i = n; i > p; i--) hand[i] = hand[i - 1];
  hand[p] = card;
  cards->pool[pool_index(card)] = HAND_ENTRY_NONE;
  return true;
}

int hand_entry_remove(hand_entry_cards* cards, int seat, int place) {
  if (!valid_seat(seat) || place < 0 || place > 12) return HAND_ENTRY_NONE;
  int* hand = cards->slots[seat];
  int card = hand[place];
  if (card == HAND_ENTRY_NONE) return HAND_ENTRY_NONE;
  // Closes the gap, because counting and inserting rely on packed hands.
  for (int i = place; i < 12; i++) hand[i] = hand[i + 1];
  hand[12] = HAND_ENTRY_NONE;
  cards->pool[pool_index(card)] = card;
  return card;
}

bool check_hand_entry(const hand_entry_cards& cards, const play_start& start, int gstat, int dummy,
                      char detail[64]) {
  const int GSTAT_AUCTION = 3;
  bool contract = start.contract != 0;
  int count[4] = {};
  bool checked[4] = {};
  for (int seat = 3; seat >= 0; seat--) {
    if (gstat >= GSTAT_AUCTION && seat != dummy) continue;
    checked[seat] = true;
    count[seat] = hand_entry_count(cards, seat);
    int trick_card = contract ? start.trick_cards[seat] : HAND_ENTRY_NONE;
    // A card already played to the trick still counts for its seat, but only once if it is also in
    // the slots. Four slots plus a separate trick card make 5.
    if (is_card_code(trick_card) && !holds(cards, seat, trick_card)) count[seat]++;
    if (count[seat] == 0 || count[seat] == 13) continue;
    if (!contract) {
      snprintf(detail, 64, "%c:%d", lang_seat_letter(seat), count[seat]);
      return false;
    }
    // Reached with a full hand plus a trick card outside it. Counts from 1 to 12 pass here and are
    // compared below.
    if (count[seat] >= 14) {
      snprintf(detail, 64, "%c ? %s", lang_seat_letter(seat), get_card_text(trick_card));
      return false;
    }
  }
  // With a contract, all checked seats need the same count, and not zero. Hands of 5, 5, 4 and 5
  // pass if the third seat's fifth card lies in the trick; otherwise the detail lists all four
  // counts.
  if (contract) {
    int previous = -1;
    for (int seat = 3; seat >= 0; seat--) {
      if (!checked[seat]) continue;
      if (count[seat] == 0) {
        snprintf(detail, 64, "%c:0", lang_seat_letter(seat));
        return false;
      }
      if (previous >= 0 && count[seat] != previous) {
        snprintf(detail, 64, "%c:%d %c:%d %c:%d %c:%d", lang_seat_letter(0), count[0], lang_seat_letter(1), count[1],
                 lang_seat_letter(2), count[2], lang_seat_letter(3), count[3]);
        return false;
      }
      previous = count[seat];
    }
    return true;
  }
  // Without a contract each checked hand is now empty or complete, and at least one must be
  // complete.
  for (int seat = 0; seat < 4; seat++)
    if (checked[seat] && count[seat] == 13) return true;
  snprintf(detail, 64, "----");
  return false;
}
