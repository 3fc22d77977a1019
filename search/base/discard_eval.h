// Discard evaluation of one suit: which card a player void in the led suit
// would throw from it, and at what cost (lower is better).
#pragma once
#include <cstdint>
#include "search/base/suit_state.h"

struct disc_request {
  byte unused[2];
  byte seat;        // the discarding seat
  byte w;
  byte o;           // several costs take their higher value
  byte dd[2];
  byte m;           // below 2: "many"
  byte a;
  byte spare;       // not compared
  byte tf[2];
  byte no[4];       // per seat
  byte first[4];    // per seat
  byte second[4];   // per seat
  byte pos;         // out: position of the card to discard
  byte pos2;        // out: a second position, 15 = none
  int16_t cost;     // out
};

int disc(const suit_state* s, const lohi_block* l, disc_cache* cache, disc_request* req);
int eval_psuit_discard(uint16_t index, disc_request* req);
// The reason text of the last evaluation (tests and traces).
const char* last_disc_reason();
