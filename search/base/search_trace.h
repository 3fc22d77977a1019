// Trace texts and small comparisons shared by the search.
#pragma once
#include "search/base/search_types.h"
#include "search/base/suit_state.h"

// Blanks of the trace depth (at most 40), the prefix of every trace line.
const char* get_trace_indent();
const char* format_trick_move(trick_pair p);
const char* format_seat_pair(int packed);
const char* get_suit_state_kind_name(int state);
const char* get_weight_kind_name(int kind);
const char* get_card_tag_name(int tag);
// Kind word and two count words of a dynamic suit evaluation as one text.
const char* format_dyna_state(uint32_t kind, uint32_t counts, uint32_t counts2);
bool is_less_for_side(int seat, trick_pair a, trick_pair b);
bool match_owner_lists(const byte* holder_at, const byte* groups);
int get_tt_from_my_hand(int strain, int seat, const suit_state* s, int a, int m1, int m2,
                        int trace);
// The same run as the side can cash it from the seat's hand: a seat that
// cannot hand the lead to its partner (no entry, no card below the partner's
// top) cashes only its own cards; never more than mine + theirs.
int tops_from_hand(int suit, int seat, const suit_state* s, int a, int mine, int theirs, int trace);

// Trick record of a search line (cards by seat, tags, leader, winner, count).
struct search_trick {
  byte card[4];
  byte tag[4];
  byte leader, winner, played;
  uint16_t n_pair, p_pair;   // two seats packed in the low bytes, 255 = none
};
void log_search_trick(int channel, const search_trick* t, int with_sides);
// The record of a trick's cards and tags by seat (no tags: none), leader,
// winner and count; no seat pairs.
search_trick make_search_trick(const byte card[4], const byte tag[4], int leader, int winner, int played);
// Two seats of a trick's seat pair packed for the record.
inline uint16_t pack_seat_pair(const byte pair[2]) { return (uint16_t)(pair[0] | pair[1] << 8); }
