// The auction record: adding and taking back calls, legality, the contract
// in force, explanations and alerts, and the saved copy for simulations.
#include "core/auction.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/driver_state.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/play_delay.h"
#include "core/window_hooks.h"

namespace {

// One slot beyond the last call is always in use: it holds the contract state for the coming turn.
const int ENTRY_SLOTS = MAX_CALLS + 2;
const int DROP_CALLS = 20;  // a multiple of four: kept calls keep their seats

struct CallEntry {
  int16_t strain;
  int16_t level;
  int16_t alert;
  // Contract state in force before this call. undo_last_call puts it back, and in the slot after
  // the last call it describes the turn to come.
  int16_t before_declarer, before_strain, before_level, before_double;
  CallEntryInfo info;
};

struct AuctionRecord {
  CallEntry entries[ENTRY_SLOTS];
  int32_t last;
  int32_t bidder;
  int16_t declarer, strain, level, double_state;
  // For each side (seat & 1) and strain, the seat that named it first, or NONE; that seat declares
  // if the strain becomes the contract.
  int32_t first_namer[2][5];
};

AuctionRecord g_auction;
AuctionRecord g_saved;
bool g_saved_flag = false;

// The explanation texts of the deal, out of the records. Texts are only
// appended, so the saved record's places stay valid; a full store packs the
// texts either record still uses to its front. It holds both records' texts
// with room for one more.
const uint32_t TEXT_STORE_SIZE = 2 * ENTRY_SLOTS * EXPLANATION_TEXT_SIZE;
char g_texts[TEXT_STORE_SIZE];
uint32_t g_texts_used = 0;
// Set by add_call_quiet; undo_last_call and reset_auction_state clear it.
bool g_quiet = false;
// The first_namer value that the newest contract bid found. Only one is kept, so it serves to undo
// that bid and no earlier one.
int32_t g_replaced_namer = NONE;
long g_engine_steps = 0;

bool is_contract_strain(int strain) { return strain >= CLUBS && strain <= NOTRUMP; }

bool is_mini() { return get_game_mode() == 2; }

// Display and pacing happen only for a live auction.
bool is_display_off() { return is_silent_replay() || g_quiet || g_saved_flag; }

void set_before(CallEntry& e, int declarer, int strain, int level, int double_state) {
  e.before_declarer = (int16_t)declarer;
  e.before_strain = (int16_t)strain;
  e.before_level = (int16_t)level;
  e.before_double = (int16_t)double_state;
}

void pack_texts() {
  uint32_t places[2 * ENTRY_SLOTS];
  int n = 0;
  AuctionRecord* records[2] = {&g_auction, &g_saved};
  for (AuctionRecord* r : records)
    for (const CallEntry& e : r->entries)
      if (e.info.text_at) places[n++] = e.info.text_at;
  // The saved record shares places with the live one, so duplicates are removed and each text is
  // moved once.
  std::sort(places, places + n);
  n = (int)(std::unique(places, places + n) - places);
  uint32_t moved[2 * ENTRY_SLOTS];
  uint32_t to = 0;
  for (int i = 0; i < n; i++) {
    // Ascending places: a text never moves over one still to be moved.
    const char* from = g_texts + places[i] - 1;
    size_t length = strlen(from) + 1;
    memmove(g_texts + to, from, length);
    // Places are offsets plus 1, because 0 means no text. If the first text is "abc", it takes
    // bytes 0 to 3 and the next text gets place 5.
    moved[i] = to + 1;
    to += (uint32_t)length;
  }
  // The sorted old places serve as the lookup key: the index of an old place in places is the
  // index of its new one in moved.
  for (AuctionRecord* r : records)
    for (CallEntry& e : r->entries)
      if (e.info.text_at) e.info.text_at = moved[std::lower_bound(places, places + n, e.info.text_at) - places];
  g_texts_used = to;
}

// Answers the text's place + 1; a longer text is cut.
uint32_t store_text(const char* text) {
  size_t length = strnlen(text, EXPLANATION_TEXT_SIZE - 1);
  if (g_texts_used + length + 1 > TEXT_STORE_SIZE) pack_texts();
  // Read only after a possible pack_texts, which moves the end of the used part.
  uint32_t at = g_texts_used;
  memcpy(g_texts + at, text, length);
  g_texts[at + length] = 0;
  g_texts_used = at + (uint32_t)length + 1;
  return at + 1;
}

// A new deal's texts: the store empties unless a saved record may come back.
void clear_texts() {
  if (g_saved_flag) return;
  g_texts_used = 0;
  // The stale saved record must not keep places into an emptied store, or pack_texts would follow
  // them.
  for (CallEntry& e : g_saved.entries) e.info.text_at = 0;
}

// Leaves the before_ fields alone; undo_last_call depends on that.
void clear_call(CallEntry& e) {
  e.strain = 0;
  e.level = 0;
  e.alert = 0;
  e.info.text_at = 0;
  e.info.mark = 0;
  for (int16_t& w : e.info.words) w = NONE;
}

int call_of(const CallEntry& e) { return e.level * 16 + e.strain; }

// Number of calls before the seat's turn: the coming turn for the bidder,
// the seat's last call otherwise.
int calls_at_turn(int seat) {
  // With five calls made (last = 4) the bidder gets 5. Any other seat is treated as the one that
  // made the last call and gets 4, the calls before its own.
  int n = g_auction.last + 1;
  return seat == g_auction.bidder ? n : n - 1;
}

bool is_pass_call(int call) { return call == CALL_PASS; }

// Pattern code against a call: the same level, the strain equal or a
// wildcard (8 major, 9 minor, 10 any suit, 11 any strain).
bool pattern_matches(int pattern, int call) {
  // A pattern with level 1 and strain 8 has code 24 and matches one heart and one spade, but not
  // two hearts.
  if (call_level(pattern) != call_level(call)) return false;
  int p = call_strain(pattern);
  int s = call_strain(call);
  switch (p) {
    case 8: return s == HEARTS || s == SPADES;
    case 9: return s == CLUBS || s == DIAMONDS;
    case 10: return s <= SPADES;
    case 11: return s <= NOTRUMP;
    default: return p == s;
  }
}

void drop_oldest_calls() {
  AuctionRecord& a = g_auction;
  // Calls 20..59 and the snapshot slot behind them move down by 20.
  memmove(&a.entries[0], &a.entries[DROP_CALLS], sizeof(CallEntry) * (MAX_CALLS + 1 - DROP_CALLS));
  // The vacated slots still hold copies of moved entries and are reset to the state before any
  // bid.
  for (int i = MAX_CALLS + 1 - DROP_CALLS; i < ENTRY_SLOTS; i++) {
    clear_call(a.entries[i]);
    set_before(a.entries[i], NONE, NONE, 0, 1);
  }
  // The call being added was at index 60 and is now at 40, the slot to which its snapshot has just
  // moved.
  a.last -= DROP_CALLS;
}

// Mini bridge, after the four point statements: the side with more points
// declares and its declarer names the contract next.
void settle_mini_declarer() {
  AuctionRecord& a = g_auction;
  int dealer = get_dealer();
  // The four statements come from the dealer, the next seat, the dealer's partner and the last
  // seat. With 12, 8, 13 and 7 points the dealer's side leads 25 to 15, and the partner declares
  // with 13 against 12. Equal partners leave it to the one who spoke first; equal sides leave no
  // declarer.
  int v = call_code_to_points(call_of(a.entries[0]));
  int w = call_code_to_points(call_of(a.entries[1]));
  int x = call_code_to_points(call_of(a.entries[2]));
  int b = call_code_to_points(call_of(a.entries[3]));
  int declarer;
  if (v + x == w + b)
    declarer = NONE;
  else if (v + x > w + b)
    declarer = v < x ? partner_of(dealer) : dealer;
  else
    declarer = w < b ? previous_seat(dealer) : next_seat(dealer);
  a.declarer = (int16_t)declarer;
  // add_call wrote this slot before the declarer was known, so it is written again.
  set_before(a.entries[a.last + 1], a.declarer, a.strain, a.level, a.double_state);
  if (declarer == NONE) return;
  a.bidder = declarer;
  if (!is_silent_replay() && get_gstat() <= 7) redraw_hand(HOOK_TRICK_CURRENT, partner_of(declarer), false);
}

}  // namespace

// ---------------------------------------------------------------- changes

int reset_auction() {
  AuctionRecord& a = g_auction;
  clear_texts();
  for (CallEntry& e : a.entries) {
    clear_call(e);
    set_before(e, NONE, NONE, 0, 1);
  }
  for (auto& side : a.first_namer)
    for (int32_t& s : side) s = NONE;
  a.declarer = NONE;
  a.strain = NONE;
  a.level = 0;
  // 1 is undoubled, 2 doubled and 4 redoubled.
  a.double_state = 1;
  a.last = -1;
  int dealer = get_dealer();
  a.bidder = dealer;
  return dealer;
}

// Tests a call against the contract in force and returns 1 if it is legal. It reads the contract
// from the record, not from parameters, so bid_jump sets the record temporarily to ask about
// another turn. Whether it is the seat's turn is not checked; report only controls logging.
int check_call(int seat, int level, int strain, bool report) {
  const AuctionRecord& a = g_auction;
  // Level and strain must each fit into four bits of the call code.
  if (level < 0 || level > 15 || strain < 0 || strain > 15) {
    if (report) log_message(LOG_SYSERR, "call %d %d unknown\n", level, strain);
    return 0;
  }
  int code = make_call(level, strain);
  if (is_mini() && is_points_call_code(code)) return 1;
  if (strain > STRAIN_PASS) {
    if (report) log_message(LOG_SYSERR, "unknown strain %d\n", strain);
    return 0;
  }
  if (strain == STRAIN_PASS) return 1;
  if (is_contract_strain(strain) && (level < 1 || level > 7)) {
    if (report) log_message(LOG_SYSERR, "bid level out of range\n");
    return 0;
  }
  // Mini bridge needs no higher bid than the last one, so the level range is the only limit on
  // contracts.
  if (is_mini()) return 1;
  if (a.strain == NONE) {
    if (!is_contract_strain(strain)) {
      if (report) log_message(LOG_SYSERR, "DOUBLE/REDOUBLE requires an existing bid\n");
      return 0;
    }
    return 1;
  }
  // The side of the last bid may only redouble, and only after a double; the other side may only
  // double, and only once.
  bool own_side = a.declarer != NONE && (seat & 1) == (a.declarer & 1);
  if (strain == STRAIN_REDOUBLE) {
    if (a.double_state == 2 && own_side) return 1;
    if (report) log_message(LOG_SYSERR, "REDOUBLE not possible\n");
    return 0;
  }
  if (strain == STRAIN_DOUBLE) {
    if (a.double_state == 1 && !own_side) return 1;
    if (report) log_message(LOG_SYSERR, "DOUBLE not possible\n");
    return 0;
  }
  // A higher strain needs at least the same level, any other a higher one: over one heart, one
  // spade is enough but clubs need level two.
  if (strain > a.strain ? level >= a.level : level > a.level) return 1;
  if (report) log_message(LOG_SYSERR, "bid level %d is not sufficient for this suit\n", level);
  return 0;
}

// Appends a call for the bidder and returns 1, or returns 0 with the call list unchanged. The
// steps are ordered: legality, room in the list, entry, contract, snapshot for the next turn,
// display, then the turn itself.
int add_call(int level, int strain, int alert) {
  AuctionRecord& a = g_auction;
  if (a.bidder < NORTH || a.bidder > WEST) {
    log_message(LOG_SYSERR, "call without a seat to bid\n");
    return 0;
  }
  // Double, redouble and pass carry no level.
  if (strain >= STRAIN_DOUBLE && strain <= STRAIN_PASS && !is_points_call_code(make_call(level, strain)))
    level = 0;
  if (!check_call(a.bidder, level, strain, true)) return 0;
  int bidder = a.bidder;
  a.last++;
  if (a.last == MAX_CALLS) {
    // Also when quiet: the list never grows past its slots.
    drop_oldest_calls();
    if (!is_display_off()) {
      repaint_table();
      hide_table_call_box();
    }
  }
  CallEntry& e = a.entries[a.last];
  clear_call(e);
  e.strain = (int16_t)strain;
  e.level = (int16_t)level;
  e.alert = (int16_t)alert;
  bool mini = is_mini();
  // The first four calls of mini bridge are point statements and leave the contract alone.
  if (!mini || a.last >= 4) {
    if (is_contract_strain(strain)) {
      // The declarer is the first of the side to name the strain: after North's one heart and
      // South's four hearts, North declares.
      int32_t& namer = a.first_namer[bidder & 1][strain];
      g_replaced_namer = namer;
      if (namer == NONE) namer = bidder;
      a.declarer = (int16_t)namer;
      a.strain = (int16_t)strain;
      a.level = (int16_t)level;
      a.double_state = 1;
    } else if (strain == STRAIN_DOUBLE) {
      a.double_state = 2;
    } else if (strain == STRAIN_REDOUBLE) {
      a.double_state = 4;
    }
  }
  // Must follow the contract update, since the next call's undo and the at-turn queries read this
  // snapshot.
  set_before(a.entries[a.last + 1], a.declarer, a.strain, a.level, a.double_state);
  if (!is_display_off()) {
    if (get_player_type(bidder) == 2) {
      // The shorter setting applies to the opening calls and while the seat's previous call (last
      // - 4) and its partner's latest (last - 2) were both passes.
      bool early = a.last < 4 || (is_pass_call(get_call(a.last - 4)) && is_pass_call(get_call(a.last - 2)));
      wait_play_delay(early ? 1 : 2);
    }
    show_new_call(a.last, true);
  }
  // The turn passes on only after the display, so get_bidder still names the caller while the call
  // is shown.
  a.bidder = next_seat(bidder);
  // Comes last because it replaces the next seat by the declarer as bidder.
  if (mini && a.last == 3) settle_mini_declarer();
  return 1;
}

int add_call_quiet(int level, int strain) {
  // Display and pacing stay off beyond this call, until undo_last_call.
  g_quiet = true;
  return add_call(level, strain, 0);
}

// Takes back the last call and returns the seat that is to call again; with no calls the bidder is
// returned and nothing changes.
int undo_last_call() {
  AuctionRecord& a = g_auction;
  if (a.last < 0) return a.bidder;
  CallEntry& e = a.entries[a.last];
  int seat = get_call_seat(a.last);
  a.bidder = seat;
  // Mini bridge point statements never entered first_namer, so there is nothing to put back for
  // them.
  if (is_contract_strain(e.strain) && !(is_mini() && a.last < 4))
    a.first_namer[seat & 1][e.strain] = g_replaced_namer;
  a.declarer = e.before_declarer;
  a.strain = e.before_strain;
  a.level = e.before_level;
  a.double_state = e.before_double;
  // The entry's snapshot survives the clearing and, once last is lowered, again describes the
  // coming turn.
  clear_call(e);
  a.last--;
  g_quiet = false;
  return a.bidder;
}

void set_call_alert(int count_it, int alert, int check) {
  AuctionRecord& a = g_auction;
  if (a.last < 0) return;
  CallEntry& e = a.entries[a.last];
  // Only an alert of 0 or 1 may be replaced; any other value stays as it was given.
  if ((e.alert == 0 || e.alert == 1) && e.alert != alert) {
    e.alert = (int16_t)alert;
    if (!is_display_off()) show_call_alert(a.last);
  }
  if (check && (e.alert & 9) && !is_display_off() && count_it) count_engine_step();
}

int set_call_explanation(const char* text, const int16_t words[EXPLANATION_WORDS], int count_it) {
  AuctionRecord& a = g_auction;
  // Nothing is stored while a saved auction exists, so simulated calls add no texts.
  if (g_saved_flag || !text || !*text || a.last < 0) return 0;
  CallEntry& e = a.entries[a.last];
  // The first explanation of a call stands; later ones are refused with 0.
  if (e.info.text_at) return 0;
  e.info.text_at = store_text(text);
  for (int i = 0; i < EXPLANATION_WORDS; i++) e.info.words[i] = words ? words[i] : (int16_t)NONE;
  if (!is_silent_replay() && !g_quiet) show_call_explanation(a.last);
  if (count_it) count_engine_step();
  return 1;
}

void set_last_call_mark(int value) {
  if (g_auction.last >= 0) g_auction.entries[g_auction.last].info.mark = (uint16_t)value;
}

void set_bidder(int seat) { g_auction.bidder = seat; }
void set_contract_strain(int strain) { g_auction.strain = (int16_t)strain; }
void set_contract_level(int level) { g_auction.level = (int16_t)level; }
void set_double_state(int state) { g_auction.double_state = (int16_t)state; }
void set_declarer(int seat) { g_auction.declarer = (int16_t)seat; }

void save_auction() {
  // The copy shares text places with the live record, which is why pack_texts and clear_texts
  // consider both.
  g_saved = g_auction;
  g_saved_flag = true;
}

void restore_auction() {
  g_auction = g_saved;
  g_saved_flag = false;
}

// The flag stays set, so the display remains off and the same copy can be restored again for
// another simulation.
void restore_auction_keep_saved() { g_auction = g_saved; }

bool is_auction_saved() { return g_saved_flag; }

void count_engine_step() { g_engine_steps++; }
long get_engine_step_count() { return g_engine_steps; }

void reset_auction_state() {
  memset(&g_saved, 0, sizeof g_saved);
  g_saved_flag = false;
  g_texts_used = 0;
  g_quiet = false;
  g_replaced_namer = NONE;
  g_engine_steps = 0;
  reset_auction();
}

// ---------------------------------------------------------------- queries

int get_bidder() { return g_auction.bidder; }

int get_last_bidder() {
  // Once the declarer is settled the bidder no longer follows the last speaker, so the fourth seat
  // is worked out from the dealer.
  if (is_mini() && g_auction.last == 3 && g_auction.declarer != NONE) return previous_seat(get_dealer());
  return previous_seat(g_auction.bidder);
}

int get_last_call_index() { return g_auction.last; }

int get_call(int i) {
  // Places before the first call count as passes, which lets callers look back without a range
  // check; places after the last give NONE.
  if (i < 0) return CALL_PASS;
  if (i > g_auction.last) return NONE;
  return call_of(g_auction.entries[i]);
}

// Adding 4 keeps the sum non-negative for indexes down to -4.
int get_call_seat(int i) { return (i + get_dealer() + 4) & 3; }

const CallEntryInfo* get_call_entry(int i) {
  if (i < 0 || i > g_auction.last) return nullptr;
  return &g_auction.entries[i].info;
}

const char* get_call_explanation(int i) {
  const CallEntryInfo* info = get_call_entry(i);
  return info && info->text_at ? g_texts + info->text_at - 1 : "";
}

int get_call_mark(int i) { return (i < 0 || i > g_auction.last) ? 0 : g_auction.entries[i].info.mark; }

int get_call_alert(int i) { return (i < 0 || i > g_auction.last) ? 0 : g_auction.entries[i].alert; }

int get_call_prev_level(int i) {
  // One index past the last call is allowed, because that slot holds the level for the coming
  // turn.
  return (i < 0 || i > g_auction.last + 1) ? 0 : g_auction.entries[i].before_level;
}

bool is_call_alerted(int i) { return (get_call_alert(i) & 1) != 0; }
bool is_call_alert_bit3(int i) { return (get_call_alert(i) & 8) != 0; }

int is_bidding_complete() {
  const AuctionRecord& a = g_auction;
  // Mini bridge ends with the contract named as fifth call, or after four statements when both
  // sides have equal points.
  if (is_mini()) return a.last >= 4 || (a.last == 3 && a.declarer == NONE);
  if (a.last < 3) return 0;
  // Three final passes end the auction. As at least four calls are required, an opening needs
  // three passes after it and a passed-out deal needs four.
  for (int i = a.last - 2; i <= a.last; i++) {
    if (get_call(i) != CALL_PASS) return 0;
  }
  return 1;
}

int get_contract_strain() { return g_auction.strain; }
int get_contract_level() { return g_auction.level; }
int get_double_state() { return g_auction.double_state; }
int get_declarer() { return g_auction.declarer; }
int get_tricks_needed() { return g_auction.level + 6; }
int get_dummy() { return g_auction.declarer == NONE ? NONE : (g_auction.declarer + 2) & 3; }
int get_declarer_side() { return g_auction.declarer & 1; }
int get_defender_side() { return next_seat(g_auction.declarer) & 1; }

int is_jump_bid(int i) {
  if (i < 0 || i > g_auction.last || is_mini()) return 0;
  const CallEntry& e = g_auction.entries[i];
  if (!is_contract_strain(e.strain)) return 0;
  int up = e.level - e.before_level;
  if (up >= 2) return 1;
  // One level up is a jump only if the strain would have been enough at the old level: two spades
  // over one heart is, two clubs is not. An opening at level one has no earlier strain and is no
  // jump.
  return up == 1 && e.before_strain != NONE && e.strain > e.before_strain;
}

int get_round_call(int seat, int pos) {
  // pos counts seats onward from seat: 0 is its own previous call, 2 its partner's latest, 3 the
  // call just before its turn. For the bidder, pos 2 gives last - 1. A seat that is not to bid is
  // taken to have made the last call.
  int i = seat == g_auction.bidder ? g_auction.last + pos + 1 - 4 : g_auction.last + pos - 4;
  // Unlike get_call, a place before the auction gives NONE and not a pass.
  return i < 0 ? NONE : get_call(i);
}

int get_round_call_alert(int seat, int pos) {
  int i = seat == g_auction.bidder ? g_auction.last + pos + 1 - 4 : g_auction.last + pos - 4;
  return i < 0 ? 0 : get_call_alert(i);
}

int get_partner_call_steps(int seat, int steps) {
  int call = get_round_call(seat, 2);
  if (call == NONE || !is_contract_strain(call_strain(call)) || call_level(call) < 1 || call_level(call) > 7)
    return CALL_PASS;
  // Each level has five strains, so steps become simple addition: one notrump plus 1 is 1 * 5 + 4
  // + 1 = 10, which is level 2, strain 0, two clubs. Below one club or above seven notrump the
  // answer is a pass.
  int index = call_level(call) * 5 + call_strain(call) + steps;
  int level = index / 5;
  if (level > 7 || index < 5) return CALL_PASS;
  return make_call(level, index % 5);
}

int get_level_at_turn(int seat) {
  (void)seat;
  const AuctionRecord& a = g_auction;
  return a.last < 0 ? 0 : a.entries[a.last + 1].before_level;
}

int get_strain_at_turn(int seat) {
  (void)seat;
  const AuctionRecord& a = g_auction;
  // Before the first call this answers CALL_PASS and not NONE; bid_jump turns it back into NONE
  // for check_call.
  return a.last < 0 ? CALL_PASS : a.entries[a.last + 1].before_strain;
}

int get_declarer_at_turn(int seat) {
  (void)seat;
  const AuctionRecord& a = g_auction;
  return a.last < 0 ? NONE : a.entries[a.last + 1].before_declarer;
}

int get_bid_round(int seat) { return calls_at_turn(seat) / 4 + 1; }

int get_bid_round_after_passes(int seat) {
  int n = calls_at_turn(seat);
  // The seat's place in the calling order, which is also the index of its first call.
  int first = (seat - get_dealer() + 8) & 3;
  if (first >= n) return 1;
  int round = n / 4 + 1;
  for (int i = 0; i <= first; i++) {
    if (get_call(i) != CALL_PASS) return round;
  }
  // A first round passed up to and including this seat does not count: if the dealer passes and
  // partner opens, the dealer's second turn is round 1 again.
  return round - 1;
}

int has_bid_before_partner(int seat) {
  int n = calls_at_turn(seat);
  for (int i = 0; i < n; i++) {
    int s = get_call_seat(i);
    // The side's first call other than a pass decides; the answer is 0 if the partner made it or
    // the side has only passed.
    if ((s & 1) == (seat & 1) && get_call(i) != CALL_PASS) return s == seat;
  }
  return 0;
}

int is_opener(int seat, int pos) {
  int n = calls_at_turn(seat);
  for (int i = 0; i < n; i++) {
    // A double cannot come first, so in a normal auction the first call that is no pass is the
    // opening.
    if (get_call(i) != CALL_PASS) return get_call_seat(i) == ((seat + pos) & 3);
  }
  return 0;
}

int has_seat_bid_since(int seat, int pos, int from_index, bool skip_doubles) {
  int n = calls_at_turn(seat);
  int player = (seat + pos) & 3;
  // A negative from_index means from the start of the auction.
  for (int i = from_index < 0 ? 0 : from_index; i < n; i++) {
    if (get_call_seat(i) != player) continue;
    int s = call_strain(get_call(i));
    if (s == STRAIN_PASS) continue;
    if (skip_doubles && (s == STRAIN_DOUBLE || s == STRAIN_REDOUBLE)) continue;
    return 1;
  }
  return 0;
}

int is_first_to_name_strain(int seat, int pos, int call) {
  int strain = call_strain(call);
  if (!is_contract_strain(strain) || call_level(call) < 1 || call_level(call) > 7) return 0;
  int player = (seat + pos) & 3;
  int n = calls_at_turn(seat);
  for (int i = 0; i < n; i++) {
    int c = get_call(i);
    if (call_strain(c) != strain || call_level(c) < 1 || call_level(c) > 7) continue;
    int s = get_call_seat(i);
    // Whoever of the pair named the strain first decides. Opponents' bids of it are ignored, and a
    // strain the pair has not named yet counts as first for the player.
    if (s == partner_of(player)) return 0;
    if (s == player) return 1;
  }
  return 1;
}

int has_side_only_passed(int seat) {
  int n = calls_at_turn(seat);
  for (int i = 0; i < n; i++) {
    if ((get_call_seat(i) & 1) == (seat & 1) && get_call(i) != CALL_PASS) return 0;
  }
  return 1;
}

// Compares the calls before the seat's turn with a list of patterns. Matching starts at the first
// call other than a pass, taken from everyone, from the seat's side or from the opponents. Without
// patterns, such a call alone is enough for 1.
int match_call_sequence(int seat, int count, const int* codes, bool all_seats, bool opponents,
                        bool to_last) {
  int n = calls_at_turn(seat);
  int start = -1;
  for (int i = 0; i < n && start < 0; i++) {
    if (get_call(i) == CALL_PASS) continue;
    bool seat_side = (get_call_seat(i) & 1) == (seat & 1);
    if (all_seats || (opponents ? !seat_side : seat_side)) start = i;
  }
  if (start < 0) return 0;
  if (count <= 0 || !codes) return 1;
  // One side speaks at every second index, so a step of 2 skips the other side. Passes after the
  // start take part and need a pattern of their own.
  int step = all_seats ? 1 : 2;
  int i = start;
  for (int k = 0; k < count; k++, i += step) {
    if (i >= n || !pattern_matches(codes[k], get_call(i))) return 0;
  }
  // i is the step after the last matched call; it reaches the seat's turn
  // when no call of the stepped sequence is left before it.
  return to_last ? i >= n : 1;
}

// Returns the bid in the strain that lies jump levels above the cheapest legal one at the seat's
// turn. After one heart, a jump of 1 gives two spades, since one spade was enough, but three
// clubs, since clubs needed two. NONE means the strain is not one for a contract.
int bid_jump(int seat, int jump, int strain, const char* rule_pos) {
  if (!is_contract_strain(strain)) {
    log_message(LOG_SYSERR, "bid_jump : %d %d %d %s %s\n", seat, jump, strain, get_deal_title(),
                rule_pos ? rule_pos : "");
    return NONE;
  }
  AuctionRecord& a = g_auction;
  // Before the first call only the bidder has a turn to judge.
  if (a.last < 0 && seat != a.bidder) return CALL_PASS;
  int level = get_level_at_turn(seat);
  int16_t keep_declarer = a.declarer, keep_strain = a.strain, keep_level = a.level,
          keep_double = a.double_state;
  // check_call reads the live record, so the contract at the seat's turn is put there for one
  // question and the old values return right after it.
  a.declarer = (int16_t)get_declarer_at_turn(seat);
  a.strain = (int16_t)(a.last < 0 ? NONE : get_strain_at_turn(seat));
  a.level = (int16_t)level;
  // Level 0 means no bid yet; it fails here and the cheapest level becomes 1.
  bool legal = level >= 1 && check_call(seat, level, strain, false);
  a.declarer = keep_declarer;
  a.strain = keep_strain;
  a.level = keep_level;
  a.double_state = keep_double;
  // At level seven nothing higher is left, so the answer is a pass.
  if (level >= 7 && !legal) return CALL_PASS;
  int cheapest = legal ? level : level + 1;
  int target = cheapest + jump;
  if (target > 7) target = 7;
  // A negative jump cannot fall below the cheapest legal level.
  if (target < cheapest) target = cheapest;
  return make_call(target, strain);
}
