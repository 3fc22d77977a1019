// The seeded deal generator and the remembered deal sources.
#include "files/deal_generator.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/card_table.h"
#include "core/deal_record.h"
#include "core/driver_state.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/match_table.h"
#include "core/play_start.h"
#include "core/score.h"
#include "core/types.h"
#include "core/window_hooks.h"

namespace {

// Deals hands from a numbered series, fills up entered deals, replays deals from the score board
// and keeps the names and numbers of the deal sources. A series number seeds a simple generator
// whose state runs on from deal to deal, so series, deal number and dealer together fix the hands.
// The remaining state is file-wide: the next score entry, the deal file path with its successor,
// the base of rearranged titles and five remembered sources. reset_deal_generator puts all of it
// back to the start.
struct Generator {
  unsigned series = 0;
  unsigned number = 0;
  bool started = false;
  uint32_t state = 0;
};
Generator gen;

unsigned start_series = 0, start_number = 0;
char deal_path[256];
char next_file[256];
// Counts from 1 and names the entry do_deal_score takes next; 0 or less means the first.
int score_entry = 0;
int number_step = 0;
bool from_card_table = false;
int rearrange_count = 0;
// Title without the last suffix, and that suffix, kept apart so that make_rearranged_title can
// replace the suffix instead of adding a second one.
char rearrange_base[32];
char rearrange_suffix[32];

struct Remembered {
  int number = 0;
  std::string file;
};
// The slots are fixed by the setters and getters below: 0 pair, 1 team, 2 score reference, 3 own,
// 4 imported.
Remembered remembered[5];
int series_kept = 0, number_kept = 0, store_nr = 0;

// Linear congruential step, modulo 2^32 through unsigned overflow. The low bits of such a
// generator repeat after short periods, which is why callers use bits 16 to 30.
uint32_t step_state(uint32_t* state) { return *state = *state * 22695477u + 1u; }

// Dealing tables: x % d by a multiply for x, d below 2^16; the position of
// the k-th set bit of a byte.
struct DealTables {
  uint32_t inverse[53];
  uint8_t select[256][8];
  DealTables() {
    // Gives 2^32 / d rounded up. For d = 1 the value wraps to 0, which makes small_mod answer 0,
    // the right remainder.
    for (uint32_t d = 1; d <= 52; d++) inverse[d] = UINT32_C(0xFFFFFFFF) / d + 1;
    for (int b = 0; b < 256; b++) {
      int k = 0;
      for (int i = 0; i < 8; i++)
        if (b & (1 << i)) select[b][k++] = (uint8_t)i;
    }
  }
};
const DealTables tables;

// The low half of the product holds the fraction of x / d, and multiplying it by d brings out the
// remainder. For 17 % 5: 858993460 * 17 leaves 1717986932 in 32 bits, times 5 and shifted by 32
// gives 2.
inline uint32_t small_mod(uint32_t x, uint32_t d) {
  uint32_t low = tables.inverse[d] * x;
  return (uint32_t)(((uint64_t)low * d) >> 32);
}

// Takes the r-th set bit (from the lowest) out of the mask (at most 52 bits
// set); answers its index. Without branches: the running bit counts per byte
// tell which byte holds it, the table the bit inside the byte.
inline int take_bit(uint64_t* mask, int r) {
  const uint64_t ones = UINT64_C(0x0101010101010101), highs = ones * 0x80;
  uint64_t x = *mask;
  uint64_t s = x - ((x >> 1) & UINT64_C(0x5555555555555555));
  s = (s & UINT64_C(0x3333333333333333)) + ((s >> 2) & UINT64_C(0x3333333333333333));
  s = (s + (s >> 4)) & UINT64_C(0x0F0F0F0F0F0F0F0F);
  uint64_t running = s * ones;  // byte i: set bits in bytes 0..i
  // The top bit of a byte survives when its running count is at most r. Counts and r stay below
  // 128, so no byte borrows from its neighbour.
  uint64_t passed = (((ones * (uint64_t)r) | highs) - running) & highs;
  int k = (int)((((passed >> 7) * ones) >> 56) & 0xff);  // bytes wholly before it
  // The shift by one byte lets byte k hold the count of the bytes before it, with 0 for k = 0.
  int before = (int)(((running << 8) >> (8 * k)) & 0xff);
  int index = 8 * k + tables.select[(x >> (8 * k)) & 0xff][r - before];
  *mask = x & ~(UINT64_C(1) << index);
  return index;
}

// "%03u-%02u" without the formatting machinery.
char* put_number(char* p, unsigned value, int width) {
  char digits[12];
  int n = 0;
  do digits[n++] = (char)('0' + value % 10);
  while ((value /= 10) != 0);
  while (n < width) digits[n++] = '0';
  while (n > 0) *p++ = digits[--n];
  return p;
}

// The r-th card not yet used, counted in card-code order.
int take_card(bool used[52], int r) {
  for (int c = 0; c < 52; c++) {
    if (used[c]) continue;
    if (r-- == 0) {
      used[c] = true;
      return c;
    }
  }
  return NONE;
}

void set_remembered(int i, int number, const char* file) {
  remembered[i].number = number;
  remembered[i].file = file ? file : "";
}

// An empty file name means that nothing is remembered. The outputs are filled even then, and *file
// points into the slot, so it goes stale when the slot is set again.
bool get_remembered(int i, int* number, const char** file) {
  if (number) *number = remembered[i].number;
  if (file) *file = remembered[i].file.c_str();
  return !remembered[i].file.empty();
}

}  // namespace

// Series 0 continues the running series, or starts one picked by the clock when none runs; any
// other value starts that series at deal 1. With advance_only the deal is counted and passed over
// without touching the card table or the title.
void deal_cards(unsigned series, bool advance_only) {
  if (series == 0 && gen.started) {
    if (++gen.number > DEALS_PER_SERIES) {
      // Past the last deal the next series begins at its deal 1, and the call ends there.
      deal_cards(gen.series + 1, advance_only);
      return;
    }
  } else {
    if (series == 0) series = (unsigned)(get_time() % 10000);
    gen.series = series & 0xffff;
    gen.number = 1;
    gen.state = gen.series;
    gen.started = true;
  }
  if (!advance_only) {
    char title[32];
    char* p = put_number(title, gen.series, 3);
    *p++ = '-';
    *put_number(p, gen.number, 2) = 0;
    set_deal_title(title, true);
    reset_card_status();
    from_card_table = false;
  }
  int seat = get_dealer();
  if (advance_only) {
    // One step per card, as in real dealing, so that the next deal gets the same state whether
    // this one was dealt or skipped.
    for (int i = 0; i < 52; i++) step_state(&gen.state);
    return;
  }
  // The undealt cards as bits in card-code order; each draw takes the r-th.
  // Every card of the whole deck is placed afresh and each seat gets 13 in
  // turn, so no card needs the owner check and no hand the count check.
  uint64_t deck = (UINT64_C(1) << 52) - 1;
  for (int i = 0; i < 52; i++) {
    step_state(&gen.state);
    // The divisor is the number of cards left, 52 down to 1. In series 1 the first step gives
    // state 22695478, whose bits from 16 up are 346, and 346 % 52 takes card 34.
    int r = (int)small_mod((gen.state >> 16) & 0x7fff, 52 - i);
    int card = take_bit(&deck, r);
    // Moves on before placing, so the first card goes to the seat after the dealer.
    seat = next_seat(seat);
    put_card_in_hand(seat, card, false);
  }
}

// Game mode 1 deals nothing: cards without an owner are shown to the external seats, then every
// card is passed on for NONE. In other modes only seats with no card at all get a hand; a seat
// holding some cards keeps just those, and check_hand looks at all four at the end.
void complete_entered_deal() {
  if (get_game_mode() == 1) {
    for (int card = 0; card < 52; card++) {
      if (get_card_owner(card) != NONE) continue;
      for (int s = 0; s < 4; s++)
        if (get_player_type(s) == KIND_EXTERN) show_card_to_seat(s, card);
    }
    for (int card = 0; card < 52; card++) show_card_to_seat(NONE, card);
    return;
  }
  bool used[52];
  bool holds[4] = {};
  for (int card = 0; card < 52; card++) {
    int owner = get_card_owner(card);
    used[card] = owner != NONE;
    if (owner >= 0 && owner < 4) holds[owner] = true;
  }
  int empty = 0;
  for (bool h : holds) empty += h ? 0 : 1;
  if (empty > 0) {
    // Uses a state of its own, so completing a deal does not shift the numbered series.
    uint32_t state = (uint32_t)(get_time() % 30000);
    // Two empty seats need 26 cards, so the first draw is among the lowest 26 unused ones and the
    // range shrinks by one each time.
    int count = 13 * empty;
    int seat = get_dealer();
    for (int i = 0; i < count; i++) {
      // Skips seats that hold cards. It ends because at least one seat is empty here.
      do seat = next_seat(seat);
      while (holds[seat]);
      int r = (int)((step_state(&state) >> 16) & 0x7fff) % (count - i);
      int card = take_card(used, r);
      if (card != NONE) put_card_in_hand(seat, card, true);
    }
  }
  for (int s = 0; s < 4; s++) check_hand(s, true);
}

void redeal_from_card_table() {
  int owners[52];
  // The owners are copied first because the cards are reset before being placed again.
  for (int card = 0; card < 52; card++) owners[card] = get_card_owner(card);
  reset_cards(true, NONE);
  reset_card_status();
  for (int card = 0; card < 52; card++)
    if (owners[card] != NONE) put_card_in_hand(owners[card], card, false);
  bool tournament = get_game_mode() == 1;
  // Hands are not checked when a play start exists, nor for external seats in game mode 1.
  for (int s = 0; s < 4; s++)
    if (!has_play_start() && !(tournament && get_player_type(s) == KIND_EXTERN)) check_hand(s, true);
  if (tournament) complete_entered_deal();
  if (has_play_start()) apply_play_start_contract();
}

// Answers 0 when the entry is missing or its line does not parse. The entry number then stays, but
// the play start has already been cleared and the silent replay ended.
int do_deal_score() {
  int entry = score_entry;
  log_message(LOG_DEBUG, "..do_deal_score number %d\n", entry);
  clear_play_start();
  end_silent_replay();
  if (entry <= 0) entry = 1;
  char text[DEAL_LINE_SIZE], key[32];
  // The score board counts from 0, score_entry from 1.
  if (!get_score_board_deal(text, sizeof text, key, sizeof key, entry - 1)) {
    log_message(LOG_DEBUG, "..no scoretab entry for %d\n", entry - 1);
    return 0;
  }
  int rc = parse_deal_line(text, nullptr);
  if (rc > 0) {
    log_message(LOG_DEBUG, "..deal activation failed rc %d\n", rc);
    return 0;
  }
  from_card_table = false;
  set_deal_title(key, true);
  score_entry = entry + 1;
  count_down_deal_counters();
  return 1;
}

int make_rearranged_title(const char* letters) {
  const char* title = get_deal_title();
  size_t base_len = strlen(title);
  size_t suffix_len = strlen(rearrange_suffix);
  // True when the title is still the stored base plus the last suffix. Then "007-03-X1" becomes
  // "007-03-X2" and not "007-03-X1-X2". This must be tested before the suffix is overwritten
  // below.
  bool same_base = base_len >= suffix_len && strcmp(title + base_len - suffix_len, rearrange_suffix) == 0 &&
                   strncmp(title, rearrange_base, base_len - suffix_len) == 0 &&
                   rearrange_base[base_len - suffix_len] == 0;
  if (rearrange_count == 0 || !same_base) {
    rearrange_count = 0;
    snprintf(rearrange_base, sizeof rearrange_base, "%s", title);
  }
  // After 32 rearrangements the count is reported and the numbering starts again at 1.
  if (rearrange_count >= 32) {
    report_count(rearrange_count);
    rearrange_count = 0;
  }
  rearrange_count++;
  snprintf(rearrange_suffix, sizeof rearrange_suffix, "-%s%d", letters, rearrange_count);
  char text[64];
  snprintf(text, sizeof text, "%s%s", rearrange_base, rearrange_suffix);
  set_deal_title(text, false);
  return rearrange_count - 1;
}

// Accepts a bare file name only, since make_next_deal_file_path puts it behind the current folder.
// A refused name also clears the earlier one, so the path then stays unchanged.
bool set_next_deal_file_name(const char* name) {
  if (!name || strpbrk(name, "/\\:") || strcmp(name, "..") == 0 || strcmp(name, ".") == 0 ||
      strlen(name) >= sizeof next_file) {
    log_message(LOG_SYSERR, "next deal file refused: %s\n", name ? name : "");
    next_file[0] = 0;
    return false;
  }
  snprintf(next_file, sizeof next_file, "%s", name);
  return true;
}

const char* get_next_deal_file_name() { return next_file; }

// Swaps the file name and keeps folder and extension: "DEALS/a.pbn" with next name "b" becomes
// "DEALS/b.pbn". Without a next name or an extension nothing changes.
void make_next_deal_file_path() {
  size_t len = strlen(deal_path);
  if (len < 2 || next_file[0] == 0) return;
  int dot = -1;
  for (int i = (int)len - 1; i >= 2; i--)
    if (deal_path[i] == '.') {
      dot = i;
      break;
    }
  // The extension with its dot may have 15 characters, which just fills the buffer below with its
  // terminator.
  if (dot < 0 || len - dot > 15) return;
  char extension[16];
  snprintf(extension, sizeof extension, "%s", deal_path + dot);
  int name_start = 0;
  for (int i = dot - 1; i >= 0; i--)
    if (deal_path[i] == '\\' || deal_path[i] == '/') {
      name_start = i + 1;
      break;
    }
  char out[256];
  // Built in a separate buffer because the old path is one of the sources. A result that does not
  // fit is dropped and the old path kept.
  int n = snprintf(out, sizeof out, "%.*s%s%s", name_start, deal_path, next_file, extension);
  if (n > 0 && n < (int)sizeof out) memcpy(deal_path, out, n + 1);
}

const char* get_deal_file_path() { return deal_path; }
void set_deal_file_path(const char* path) { snprintf(deal_path, sizeof deal_path, "%s", path ? path : ""); }
unsigned get_deal_number_in_series() { return gen.number; }
unsigned get_deal_series() { return gen.series; }
// Both numbers are cut to 16 bits, as deal_cards does with the series.
void set_start_deal(unsigned series, unsigned number) {
  start_series = series & 0xffff;
  start_number = number & 0xffff;
}
unsigned get_start_deal_series() { return start_series; }
unsigned get_start_deal_number() { return start_number; }
int get_score_deal_entry() { return score_entry; }
void set_score_deal_entry(int entry) { score_entry = entry; }
bool is_deal_from_card_table() { return from_card_table; }
void set_deal_from_card_table(bool on) { from_card_table = on; }

void set_deal_number(int series, int number) {
  series_kept = series & 0xffff;
  number_kept = number & 0xffff;
}
void get_deal_number(int* series, int* number) {
  *series = series_kept;
  *number = number_kept;
}
void set_deal_pair(int number, const char* file) { set_remembered(0, number, file); }
void set_deal_team(int number, const char* file) { set_remembered(1, number, file); }
void set_deal_score_ref(int number, const char* file) { set_remembered(2, number, file); }
void set_deal_own(int number, const char* file) { set_remembered(3, number, file); }
void set_deal_imported(int number, const char* file) { set_remembered(4, number, file); }
bool get_deal_pair(int* number, const char** file) { return get_remembered(0, number, file); }
bool get_deal_team(int* number, const char** file) { return get_remembered(1, number, file); }
bool get_deal_score_ref(int* number, const char** file) { return get_remembered(2, number, file); }
bool get_deal_own(int* number, const char** file) { return get_remembered(3, number, file); }
bool get_deal_imported(int* number, const char** file) { return get_remembered(4, number, file); }
void set_deal_file_store_nr(int n) { store_nr = n; }
int get_deal_file_store_nr() { return store_nr; }
void set_number_step(int step) { number_step = step; }
int get_number_step() { return number_step; }

void reset_deal_generator() {
  // With started false again, the next deal_cards(0) picks a new series by the clock.
  gen = Generator();
  start_series = start_number = 0;
  deal_path[0] = next_file[0] = 0;
  score_entry = number_step = 0;
  from_card_table = false;
  rearrange_count = 0;
  rearrange_base[0] = rearrange_suffix[0] = 0;
  for (Remembered& r : remembered) r = Remembered();
  series_kept = number_kept = store_nr = 0;
}
