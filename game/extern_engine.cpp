/*
 * Lets an external library choose calls and cards for a seat. Both directions use one block:
 * wb5_new_deal fills in the deal, wb5_make_bid and wb5_make_move add the history from the game,
 * and the library appends its answer. The answer is decoded and entered into the game; when the
 * library is missing or its answer is unusable, the built-in engine chooses instead. wb5_reset
 * must come before the next deal, or the block keeps the old hands.
 */
#include "game/extern_engine.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "bidding/bid_services.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/tricks.h"
#include "core/types.h"
#include "game/call_choice.h"
#include "game/engine_calls.h"
#include "play/config_services.h"
#include "play/play_services.h"

namespace {

struct Adapter {
  bool block_filled;
  // A failed load is remembered too, so the file is looked for once and not at every call.
  bool load_attempted;
  void* library;
  Wb5Entry entry;
  Wb5Block block;
};

Adapter adapter = {};

bool load_library() {
  if (adapter.load_attempted) return adapter.entry != nullptr;
  adapter.load_attempted = true;
  char path[PATH_MAX_LEN];
  resolve_path(path, WB5_LIBRARY_PATH);
  // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a deal.
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    log_message(LOG_DEBUG, "load error %s\n", WB5_LIBRARY_PATH);
    return false;
  }
  void* entry = dlsym(library, "wb_dll");
  if (!entry) {
    log_message(LOG_DEBUG, "%s: address error %s\n", "wb_dll", WB5_LIBRARY_PATH);
    dlclose(library);
    return false;
  }
  adapter.library = library;
  adapter.entry = reinterpret_cast<Wb5Entry>(entry);
  return true;
}

void fill_calls() {
  Wb5Block& b = adapter.block;
  int count = get_last_call_index() + 1;
  if (count > 64) count = 64;
  b.call_count = count;
  // Unused places become 0, which is also the value of a pass, so only call_count tells where the
  // auction ends.
  for (int i = 0; i < 64; i++) b.calls[i] = i < count ? wb5_call_value(get_call(i)) : 0;
}

// Played cards in the order of play, each trick from its leader.
void fill_cards() {
  Wb5Block& b = adapter.block;
  int count = 0;
  int last = get_trick_number();
  for (int t = 0; t <= last && t < 13; t++) {
    const TrickRecord* r = get_trick_record(t);
    if (!r || r->leader < 0 || r->leader > 3) break;
    for (int i = 0; i < 4; i++) {
      int card = r->card[(r->leader + i) & 3];
      // Leaves the unfinished trick at its first empty place.
      if (!is_card_code(card)) break;
      // The rank goes out as a single bit and the suit counted from 1: rank 12 of suit 3 becomes
      // 4096 and 4.
      b.card_ranks[count] = 1 << card_rank(card);
      b.card_suits[count] = card_suit(card) + 1;
      count++;
    }
  }
  for (int i = count; i < 52; i++) b.card_ranks[i] = b.card_suits[i] = 0;
  b.card_count = count;
}

int side_level(int seat) {
  const play_strength* strength = get_play_strength(side_of(seat), 'C');
  // Rounds to the nearest ten: 24 gives 2, 25 gives 3.
  return strength ? (strength->deals + 5) / 10 : 0;
}

void log_block() {
  const Wb5Block& b = adapter.block;
  log_message(LOG_DEBUG, "DUMP --- Triche %d, Niveau %d, Donneur %d, Vuln %d\n", b.cheating, b.level,
              b.dealer, b.vulnerability);
  char line[1024];
  int n = snprintf(line, sizeof line, "Main: ");
  for (int i = 0; i < 16; i++) n += snprintf(line + n, sizeof line - n, "%04d ", b.hands[i]);
  log_message(LOG_DEBUG, "%s\n", line);
  n = snprintf(line, sizeof line, "Nbencheres %d: ", b.call_count);
  for (int i = 0; i < b.call_count && i < 64; i++) {
    if (i > 0 && i % 4 == 0) n += snprintf(line + n, sizeof line - n, "/ ");
    n += snprintf(line + n, sizeof line - n, "%2d ", b.calls[i]);
  }
  log_message(LOG_DEBUG, "%s- Wb %u %u\n", line, (unsigned)b.wb_words[0], (unsigned)b.wb_words[1]);
  n = snprintf(line, sizeof line, "Nbcartes %d: ", b.card_count);
  for (int i = 0; i < b.card_count && i < 52; i++) {
    if (i > 0 && i % 12 == 0) n += snprintf(line + n, sizeof line - n, "\n          ");
    if (i % 4 == 0 && i % 16 != 0) n += snprintf(line + n, sizeof line - n, " /");
    n += snprintf(line + n, sizeof line - n, " %d.%d", b.card_ranks[i], b.card_suits[i]);
  }
  log_message(LOG_DEBUG, "%s - Wb %u %u\n", line, (unsigned)b.wb_words2[0], (unsigned)b.wb_words2[1]);
}

// The rank of a single rank bit 1..4096, 255 otherwise.
int rank_of_bit(int32_t bit) {
  for (int rank = 0; rank < 13; rank++)
    if (bit == (1 << rank)) return rank;
  return NONE;
}

// The library's call: the count must have risen by one to a known value.
int answered_call(int before) {
  const Wb5Block& b = adapter.block;
  // With 5 calls sent, the count must come back as 6 and the answer stands in calls[5].
  if (b.call_count != before + 1 || b.call_count > 64) return NONE;
  return wb5_value_to_call(b.calls[before]);
}

int answered_card(int before) {
  const Wb5Block& b = adapter.block;
  if (b.card_count != before + 1 || b.card_count > 52) return NONE;
  int rank = rank_of_bit(b.card_ranks[before]);
  int suit = b.card_suits[before] - 1;
  if (rank == NONE || suit < 0 || suit > 3) return NONE;
  return card_code(rank, suit);
}

}  // namespace

// Bids are numbered upwards from 1, five to a level, so level 4 in strain 1 is 17 and seven
// notrump 35. Anything else becomes 36, which wb5_value_to_call does not accept.
int wb5_call_value(int call) {
  int strain = call_strain(call);
  int level = call_level(call);
  if (call == CALL_PASS) return 0;
  if (call == CALL_DOUBLE) return -1;
  if (call == CALL_REDOUBLE) return -2;
  if (level >= 1 && level <= 7 && strain <= NOTRUMP) return 5 * (level - 1) + strain + 1;
  return 36;
}

int wb5_value_to_call(int value) {
  if (value == 0) return CALL_PASS;
  if (value == -1) return CALL_DOUBLE;
  if (value == -2) return CALL_REDOUBLE;
  if (value >= 1 && value <= 35) return make_call((value - 1) / 5 + 1, (value - 1) % 5);
  return NONE;
}

void wb5_reset() { adapter.block_filled = false; }

void wb5_new_deal(int) {
  // Later calls for the same deal change nothing until wb5_reset.
  if (adapter.block_filled) return;
  Wb5Block& b = adapter.block;
  memset(&b, 0, sizeof b);
  b.dealer = get_dealer() + 1;
  b.vulnerability = get_vulnerability();
  for (int card = 0; card < 52; card++) {
    int owner = get_card_owner(card);
    // One rank mask per suit and seat, grouped by suit: suit 2 of seat 3 is hands[11].
    if (owner >= 0 && owner <= 3) b.hands[card_suit(card) * 4 + owner] |= 1 << card_rank(card);
  }
  adapter.block_filled = true;
}

void wb5_make_bid(int seat) {
  log_message(LOG_DEBUG, "-- wb5_make_bid %c\n", lang_seat_letter(seat));
  if (!load_library()) {
    get_engine_calls().find_bid(seat, seat, 0, NONE);
    return;
  }
  fill_calls();
  // Set for each request, since the two sides can have different strengths.
  adapter.block.level = side_level(seat);
  int before = adapter.block.call_count;
  adapter.entry(&adapter.block);
  int call = answered_call(before);
  if (call == NONE) {
    log_message(LOG_SYSERR, "wb5_make_bid %c: no valid call from the library\n", lang_seat_letter(seat));
  } else if (add_call(call_level(call), call_strain(call), 0)) {
    return;
  }
  get_engine_calls().find_bid(seat, seat, 0, NONE);
}

void wb5_make_move(int seat) {
  log_message(LOG_DEBUG, "-- wb5_make_move %c\n", lang_seat_letter(seat));
  if (!load_library()) {
    get_engine_calls().find_card(seat, 0, 0);
    return;
  }
  fill_calls();
  fill_cards();
  adapter.block.level = side_level(seat);
  log_block();
  int before = adapter.block.card_count;
  // The library writes into the shared block, but the next request rebuilds calls, cards and
  // counts from the game, so a rejected answer does not linger.
  adapter.entry(&adapter.block);
  int card = answered_card(before);
  if (card == NONE) {
    log_message(LOG_SYSERR, "wb5_make_move %c: no valid card from the library\n", lang_seat_letter(seat));
  } else if (play_card(card, true)) {
    return;
  }
  get_engine_calls().find_card(seat, 0, 0);
}

const Wb5Block* wb5_get_block() { return &adapter.block; }

void reset_extern_engine_state() {
  // The handle must be closed before the state is wiped, as it is kept nowhere else. Afterwards
  // the next request tries to load again.
  if (adapter.library) dlclose(adapter.library);
  adapter = Adapter{};
}
