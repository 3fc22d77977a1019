// What the game core calls of the bidding engine's rule language.
#pragma once
#include <cstdint>

// The explanation header of a human's call, handed to the rule language as
// a call-meaning record.
struct player_know;
struct ExtKnowHeader {
  int rule_id;          // -1 none
  int16_t alert;        // 2 = leave the call's alert as it is
  int call;
  int zero;             // 0
  int four;             // 4
  int16_t flag;         // 0
  int16_t origin;       // 'U' once handed over
  player_know* record;  // the explanation record or null
};

// Mini-bridge call choice and interpretation, modes as find_bid.
int mini_exec_bid(int bidder, int viewpoint, int mode, int given_call);
// Stores the meaning of the call just made from a call-meaning record.
void record_call_meaning(const char* text, const ExtKnowHeader* header, int flag);
// Name of a rule identifier.
const char* get_id(int index);
// "file %s line %ld " of the rule being interpreted (for log lines).
const char* format_rule_pos();
// Index of the rule identifier with that name (-1 none); kind and type (its
// lowest bit cleared) through the outputs when given.
int find_id_by_name(int* kind, int* type, const char* name);
