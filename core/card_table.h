// The card table: where each of the 52 cards is (not dealt, in a hand, in
// the current trick, in a closed trick), who holds or played it, and which
// seats may hold it. Play goes through play_card; a copy is kept at the
// start of every trick for taking back.
#pragma once
#include <cstdint>

struct CardEntry {
  char status;       // 'D' not dealt, 'H' in hand, 'P' in the current trick, 'T' closed
  int16_t owner;     // 255 none
  int16_t trick;     // 0..12; -1 not played (255 after mark_undealt_cards)
  uint8_t hold[4];   // per seat: holds or may hold the card
};

void init_card_state();
void reset_card_status();
void reset_cards(bool keep_owner, int seat);
bool give_card_to_seat(int seat, int card);
int put_card_in_hand(int seat, int card, bool check);
void show_card_to_seat(int seat, int card);
int check_hand(int seat, bool report);
int mark_undealt_cards();
bool are_hands_complete();
int play_card(int card, bool display);
bool has_lead_suit_card(int seat, int* suit);
bool restore_card_undo();
void close_trick();
void close_all_cards();
bool find_forced_card(int seat, int* card);
int pick_default_card(int seat);
int get_longest_suit(int seat);
int count_suit_in_hands(int seat, int suit, bool possible);
int get_card_status(int card);
int get_card_owner(int card);
int get_suit_length(int seat, int suit);
int count_suit_played(int seat, int suit);
int count_aces_of_seat(int seat);
int count_honours_of_seat(int seat, int suit);
// View codes per rank, ace first: 'H' held, 'P' played (or possibly held by
// another seat), 'T' in a closed trick, 'W' won by the seat, 'D' not dealt,
// 'N' none. Trick: as the hand hooks (HOOK_TRICK_CURRENT the current position).
int get_suit_view(int trick, int seat, int suit, int out[13]);
int get_suit_view_shown(int trick, int seat, int suit, int out[13]);
const CardEntry* get_card_entry(int card);
bool is_seat_void(int seat, int suit);

// Frees the undo buffer and returns to the start state (tests).
void reset_card_table_state();
