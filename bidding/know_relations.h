// Suit relations of a player's record, the penalty-double scenes of a deal
// and the once-only message store.
#pragma once
#include "bidding/know_types.h"

// Appends a node with the current stamp; the list takes the relation over.
void add_rel_item_to(rel_item** head, int player, set_relation* relation);
// Releases every node; a relation tree goes with its last node.
void free_rel_items(rel_item** head);
// Gives the destination its own nodes for the source's relations.
void copy_rel_items(const rel_item* source, rel_item** dest, bool free_old);
int count_rel_items(const rel_item* list);
const set_relation* rel_item_relation(const rel_item* node);
// Number of relation trees alive (tests).
int get_live_relation_count();
char* format_rel_item(char* out, int size, const rel_item* node, bool with_source, bool with_line);
void log_suit_relations(int channel, const char* title, const rel_item* list, int filter);

// A penalty-double scene: per seat 20 values, then the contract level.
struct penalty_scene {
  int16_t seats[4][20];
  int16_t level;
};
const int PENALTY_SCENE_MAX = 40;
void reset_penalty_scenes();
penalty_scene* new_penalty_scene();
void log_penalty_scene(int channel, const penalty_scene* scene);
// The play keeps a scene by its number (1.., 0 none) within the deal.
int32_t get_penalty_scene_number(const penalty_scene* scene);

// 1 when the text is new for the seat and stored, 0 when known; a null text
// empties the store (answer 0).
int remember_warning_text(int seat, const char* text);
