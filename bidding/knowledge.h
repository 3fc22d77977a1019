// The knowledge blocks and conventions of the bidding engine, as far as the
// rule language uses them.
#pragma once
#include <cstdint>

#include "bidding/rule_tree.h"

struct player_know;   // a player's record in a knowledge block

// A bid simulation is running (the game's call simulation sets it).
void set_bid_simulation_running(bool running);
bool is_bid_simulation_running();
// The seat's best and mirror records in the active viewpoint's blocks, the
// certainty an update writes and whether only the mirror changes.
void get_active_know_records(int seat, player_know** first, player_know** second,
                             int* certainty, int* flag);
// Appends a suit relation to the player's relation list; the list owns it.
void add_rel_item(player_know* owner, int seat, set_relation* relation);
void eval_konventionenvergleich(rule_value* out, int seat, const zustandsvergleich* detail);
// The weight of a stopper grade.
int symbol_value(int symbol);
char* format_rel_factor(char* out, int factor);

// Convention tree steps of a convention declaration.
void add_convention_item(int id);
void open_convention_level();
void close_convention_level();
