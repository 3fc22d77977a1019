// What the game core calls of the configuration writers.
#pragma once

// Match control file with the save-state letter ('0', 'D', 'F', 'C').
int save_match_state(char letter);
// Configuration of the closed room.
bool save_closed_room_config();
// The conventions text (with the strength lines when asked) for score sheets
// and network clients; out holds size bytes.
void build_conv_config_text(char* out, int size, bool with_strength);
