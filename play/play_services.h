// What the game core calls of the card-play engine.
#pragma once
#include <cstdint>
#include <cstdio>

// hint 0: chooses and plays the seat's card; hint 1: only proposes it.
// check level 0 hint, 1 user's card, 2 tutor, 3 claim.
void find_card(int seat, int hint, int check_level);
// Called while a decision runs (from the progress display): the decision
// ends after the deal under analysis with the best card so far.
void cut_card_decision_short();
// Asked after every analysed deal, once the progress is shown: the window
// program repaints meanwhile and answers true to cut the decision short
// (the user holds Escape). Null: never cut short this way.
typedef bool (*card_progress_hook)();
void set_card_progress_hook(card_progress_hook hook);
// The tables a search request carries as the card-play engine holds them now:
// the play parameters, the card probabilities of the active view and the
// scores by tricks.
struct search_request;
void fill_search_tables(search_request* req);
// Player message 30: prepares the seat's play assumptions.
void prepare_card_play(int seat);
// Player message 43: a card was played.
void update_play_knowledge(int seat);
// Player message 49: the play was taken back by a trick.
void take_back_play_views(int seat);
// Clears all play-assumption views at a new deal.
void clear_play_views();
// A deal started in mid-play: the seat's assumption view for that trick, made
// active (trick 13: the current one), the cards it has seen removed from its
// unknown cards, and the hidden hands' values split evenly.
void init_play_assumptions(int seat, int trick);
void set_active_player(int seat, int trick);
void remove_unknown_card(int suit, int rank);
void init_view_even_split(int seat);

// A side's play strength (side 0 N/S, 1 E/W): the current record, or the
// initial one for origin 'I'.
struct play_strength {
  int32_t deals;  // deals per card decision
  int32_t c;
  int32_t q;
  int32_t r;
  int32_t t;
  int32_t all_default;
};
const play_strength* get_play_strength(int side, char origin);

// Texts of the game log's settings lines. The format functions write into a
// buffer of at least PLAY_TEXT_SIZE bytes and answer it.
const int PLAY_TEXT_SIZE = 120;
// Side name (0 N/S, 1 E/W), "." and the padded contract kind (0 suit, 1
// notrump) and ": ", then the side's lead-convention tokens of that kind;
// readable: the readable form alone.
char* format_lead_conv(int side, int kind, char* out, int readable);
// Side name and ": ", then the side's signal-convention tokens (or the
// readable form).
char* format_signal_conv(int side, char* out, int readable);
// " Rnew N%d E%d" for the play-parameter row NEW, "" when both are 0.
const char* format_param_new();
// After "%cParams     :" (c the prefix) the play parameters that differ
// from their defaults, four to a line; answers the number of lines written.
int print_changed_params(FILE* file, char prefix);
// Change flags of the lead conventions, signal conventions and play strength
// since they were last logged: each stores the new value, answers the old.
int swap_lead_conv_changed(int value);
int swap_signal_conv_changed(int value);
int swap_strength_changed(int value);
