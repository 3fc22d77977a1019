// What the game core calls of the configuration record and the default
// bidding systems.
#pragma once
#include <cstdint>

// Loads both pairs' bidding systems; nothing when N/S is set and not forced.
void load_default_bidding_systems(bool force);
// Stored player name of the seat, or the seat name; blanks to '_' with the flag.
const char* get_player_name(int seat, bool underscores);
// The user set a player name for the seat.
bool is_player_name_set(int seat);
// Full name of the web-exchange identity (empty when not set).
const char* get_exchange_fullname();
// Applies a text of configuration lines (each ended by '\n') that came from
// outside the user's own files: only the conventions keys are taken.
void apply_config_text(const char* text);
