// What the card play reads of the bidding engine's knowledge beyond its
// records: the ace statement, the opening and overcall record as plain words,
// penalty scenes by number and the texts of the records in the play's dumps.
#pragma once
#include <cstdint>

struct rel_item;  // a suit relation of a player (owned by the bidding engine)
struct penalty_scene;  // what the auction showed when a penalty double was made

// The ace statement at the start of a knowledge player record.
struct ace_statement {
  int16_t aces;      // tenths
  int16_t aces_alt;  // tenths
  uint8_t plus1, plus2, minus;  // suits, 4 = none
  uint8_t extra;
};

const int OPEN_OVC_VALUES = 26;

const char* format_graded_value(int grade);
const char* get_stopper_text(int grade);
const char* format_range_flags(int flags);
void reset_open_ovc_info(int16_t* record);
void log_open_ovc_info(int channel, const int16_t* record);
void log_penalty_scene(int channel, int32_t scene);
// The scene a view's penalty statement refers to; null when there is none.
const penalty_scene* get_penalty_scene(int32_t scene);
void log_suit_relations(int channel, const char* title, const rel_item* head, int filter);
