// Runs auctions on the real bidding engine started from the staged
// compiled rules: computer seats without the bid simulation, scripted calls
// interpreted by all four seats as the game does, calls and hands by text.
#pragma once

#include <string>
#include <vector>

#include "tests/support/temp_install.h"

namespace auction_driver {

// Starts the engine from the staged rules with all seats computer and the
// bid simulation off, both pairs playing the conventions of the staged
// system file `system_name`; false with the engine's error in `error`.
bool start_engine(TempInstall& install, std::string* error, const std::string& system_name = "A-SAYC-I");
void stop_engine();

// "1NT", "P", "X", "XX" -> call code; 255 when the text is no call.
int parse_call(const std::string& text);
std::string call_text(int call);
// "SAK3 HKQ4 DQJ52 C872" -> card codes; empty when it is not 13 cards.
std::vector<int> parse_hand(const std::string& text);

// New deal: `cards` to `seat`, the rest round the other seats in card
// order, or all four hands from `hands`; the dealer set, the auction empty.
void deal_fixed(int seat, const std::vector<int>& cards, int dealer);
void deal_hands(const std::vector<int> hands[4], int dealer);

// Makes `call` for the seat on turn and lets every seat interpret it;
// false when the call is illegal. `unknown` counts interpretations that
// found no meaning.
bool scripted_call(int call, int* unknown);
// The call the rules choose for the seat on turn, not made.
int proposed_call();
// The computer seat on turn calls (the call is made and interpreted).
int computer_call();
// Ends the deal for the engine.
void end_deal();

}  // namespace auction_driver
