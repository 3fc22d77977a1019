#include "core/window_hooks.h"

WindowHooks window_hooks = {};

namespace {
int proposed_card = 255;
int proposed_bid = 255;
bool hands_redrawing = false;
}  // namespace

void reset_window_hooks() {
  window_hooks = WindowHooks{};
  proposed_card = 255;
  proposed_bid = 255;
  hands_redrawing = false;
}

void set_proposed_card(int card) { proposed_card = card; }
int get_proposed_card() { return proposed_card; }
void set_proposed_bid(int call) { proposed_bid = call; }
int get_proposed_bid() { return proposed_bid; }
void set_hands_redrawing(bool on) { hands_redrawing = on; }
bool is_hands_redrawing() { return hands_redrawing; }
