// Journal of the calls that reached the fakes of the game core's neighbours
// ("find_bid 2 2 0 255"), and handlers a test may install to act for an
// engine. Inline variables: one instance across all fake libraries.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

inline std::vector<std::string> fake_journal;

inline void fake_note(const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  fake_journal.push_back(line);
}

// Engine stand-ins: the bidding engine's choice (mode 0) and the card play's
// choice (hint 0). Null: the call or card is not made.
inline void (*fake_choose_call)(int seat) = nullptr;
inline void (*fake_choose_card)(int seat) = nullptr;
// Answer of the explanation dialog.
inline bool fake_explanation_confirmed = true;
// Network state.
inline bool fake_net_game = false;
// The game's network record filled with fake_net's functions.
void use_fake_network();
// The game's record of the engines (game/engine_calls.h) with the journaling
// stand-ins of the call choice (calls, mini-bridge calls, explanations, call
// grading) or of the card play (cards, play preparation and update, card and
// claim grading).
void use_fake_call_choice();
void use_fake_card_play();
// The files' convention reader that notes what it is given.
void use_fake_convention_reader();
// The play's knowledge hand-over (play/knowledge_handover.h) that notes its calls.
void use_fake_knowledge_handover();

inline void reset_fakes() {
  fake_journal.clear();
  fake_choose_call = nullptr;
  fake_choose_card = nullptr;
  fake_explanation_confirmed = true;
  fake_net_game = false;
}
