// Deal references: the one-line text that names where the next deal comes
// from ("N 7 42", "F O 3 deals/club.bdl", "P 2 5 set.pbn", "U"), the numbering
// rules of the generator, going back a deal, drawing until the deal filter
// accepts, and rearranging the hands of a deal.
#pragma once
#include <cstdint>

struct DealReference {
  char letter;     // 'N' generator, 'F' deal file, 'P' start-parameter file, 'U' entered
  char kind;       // 'F': file kind letter (O, I, T, P, C, S)
  int number;      // 'N', 'F': deal number; 'P': n
  int series;      // 'N': series
  int count;       // 'P': m
  char path[256];  // 'F', 'P': file relative to the program folder
};

// Reads a reference text; false (with a log line) when it is malformed or its
// path is not a plain relative name inside the program folder.
bool parse_deal_reference(const char* text, DealReference* out);
// Writes the reference text of a record.
void format_deal_reference(const DealReference* ref, char* out, int size);
// Reads the reference to start from: advances 'F' and 'P' numbers when asked;
// 'U' and a 'P' past its last deal fall back to the previous reference once.
bool resolve_deal_reference(const char* text, const char* previous, bool advance,
                            DealReference* out);
// Deal-file kind of a reference letter (C 5, I 2, T 3, P 4, S 6, others 1).
int file_kind_from_letter(char letter);
// Configuration key that remembers the last position in files of that kind
// ("deal_own", "deal_imported" for 2 and 5, "deal_team", "deal_pair",
// "deal_score"); nullptr for an unknown kind.
const char* remembered_position_key(int kind);
// Where the generator continues from a saved series and number, by the
// number step preference (0 fresh series, 1 next block of 16, 2 next deal,
// 3 same deal and no series wrap).
void step_generated_deal(int step, bool start, bool advance, int* series, int* number);
// The deal before `number` of a file when the look-ahead skipped `skipped`
// repeated deals; never below deal 1.
int previous_deal_number(int number, int skipped);
// Joins a reference path to the program folder; refuses absolute paths,
// drive letters and ".." parts.
bool resolve_deal_ref_path(const char* path, char* out, int size);
// Draws deals until the check accepts one: draw answers false when no deal is
// left; check answers 1 accepted, 0 rejected, 9 stopped by the user.
// Answers 1 for an accepted deal, else 0.
int draw_accepted_deal(bool (*draw)(void* context), int (*check)(void* context), void* context);

// Rearranging the owners of the 52 cards (card = rank * 4 + suit, seats
// North..West 0..3). Steps not wanted are 255 (seats, suits) or 0 (rotation).
struct Rearrangement {
  uint8_t keep1, keep2;  // seats whose cards stay; the others are dealt anew
  uint8_t rotation;      // 1 clockwise, 2 partner, 3 previous seat
  uint8_t swap_seat;     // exchange with the next seat clockwise
  uint8_t suit_a, suit_b;
};
const int REARRANGE_SEEDS = 32;
// Deals the cards of the seats not kept with the seed of that rearrangement
// (0-based index, as make_rearranged_title answers it).
void redeal_kept_seats(int8_t owner[52], int keep1, int keep2, int seed_index);
// Runs the wanted steps in order (keep, rotation, swap, suits) on the owners.
void rearrange_owners(int8_t owner[52], const Rearrangement* steps, int seed_index);
// Title suffix letters of the steps ("NS", "R2", "XE", "SH", in that order).
void rearrangement_letters(const Rearrangement* steps, char* out, int size);
