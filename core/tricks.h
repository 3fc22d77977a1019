// The 13 tricks of the current deal and the play cursor: which trick is
// played, whose card is due, the suit led and who is winning so far.
#pragma once
#include <cstdint>

struct TrickRecord {
  int32_t card[4];     // by seat; 255 none
  int32_t leader;      // 255 = not begun
  int32_t winner;      // so far while the trick runs
  int32_t card_index;  // 0 while the lead is due or just played; 3 when complete
};

// A lesson card pattern entry: suit 4 = any card.
struct CardPattern {
  int16_t suit;
  uint8_t low_rank;
  uint8_t high_rank;
};

void clear_tricks();
void set_first_leader(int seat);
void advance_trick_turn(bool display);
void put_card_in_trick(int card, bool display);
void open_trick(int seat, bool start);
void check_last_trick(bool display);
void undo_trick();
void claim_remaining_tricks(int n);
void preset_tricks(int played, int won, int leader);
int card_beats(int a, int b);
int card_beats_with_trump(int a, int b, int trump);

int get_trick_leader();
int get_lead_suit();
int get_seat_to_play();
int get_trick_position();
int get_trick_number();
bool is_trick_complete();
// Seat 255: the seat due now.
int get_current_trick_card(int seat);
// Null outside 0..12.
const TrickRecord* get_trick_record(int n);
int get_trick_winner(int n, int* card);
bool trick_seat_played_card(const TrickRecord* record, int seat, int card);
bool trick_seat_played_suit(const TrickRecord* record, int seat, int suit);
void find_last_declarer_lead(int* card, int* leader, uint8_t suits_led[4]);
int count_tricks_left();
// n = 255: the played tricks.
int count_declarer_tricks_in(int n);
int count_declarer_tricks();
int count_declarer_tricks_before();
int count_defender_tricks_in(int n);
int count_defender_tricks();
int match_card_sequence(const CardPattern* patterns, int count, bool check_count, bool strict);
int is_bid_seq(int count, const int* codes);
