// Adapter for the external engine library that a side may use for its calls
// or its cards.
#pragma once

// Clears the block-filled flag (new deal).
void wb5_reset();
// Player message 20 for a computer seat: fills the parameter block once.
void wb5_new_deal(int seat);
// Chooses and adds the seat's call through the library.
void wb5_make_bid(int seat);
// Chooses and plays the seat's card through the library.
void wb5_make_move(int seat);
