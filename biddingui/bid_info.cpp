/*
 * Turns a call just made into a record of display texts and keeps the auction's records in a list
 * that the caller owns. add_bid_info_entry appends a record, fills it from the meaning and
 * knowledge that get_know_records picks, and stores flags beside it. Whether an entry is shown is
 * worked out from those flags and the preferences, afresh on each walk with next_bid_info_entry.
 * The walk's position and restart state are shared by the whole file, so two walks must not be
 * interleaved, even over different lists.
 */
#include "biddingui/bid_info.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "bidding/call_meaning.h"
#include "bidding/know_blocks.h"
#include "bidding/know_texts.h"
#include "bidding/know_types.h"
#include "bidding/rule_files.h"
#include "core/auction.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/preferences.h"

namespace {

const int PASS = 7;
const int KIND_ARTIFICIAL = 4;
const int LINE_WIDTH = 36;  // estimated letters per description line

void copy_text(char* out, size_t size, const char* text) { snprintf(out, size, "%s", text ? text : ""); }

// The seat's suits as "\s<letter> <range and cards>" pieces, spades first.
void suit_pieces(const player_know* know, int index, std::string pieces[4], int* count) {
  *count = 0;
  for (int suit = 3; suit >= 0; suit--) {
    char text[BID_INFO_TEXT] = "";
    // A suit without text is skipped, so the pieces are packed from index 0 and count may be below
    // 4.
    if (!format_suit_text(text, sizeof text, suit, know, index, false)) continue;
    char piece[BID_INFO_TEXT + 8];
    snprintf(piece, sizeof piece, "\\s%.1s%s", get_strain_text(suit), text);
    pieces[(*count)++] = piece;
  }
}

// The routine pass test comes first, so the show-all preference does not bring such passes in by
// itself. Without show-all, the opponents preference admits an entry when it lacks the user-side
// flag.
bool is_shown(const bid_info_list* list, int i) {
  int flags = list->flags[i];
  if ((flags & BID_INFO_ROUTINE_PASS) && !is_pref_flag(1, PF2_BIDINFO_PASS_ALSO)) return false;
  if (is_pref_flag(1, PF2_BIDINFO_ALL)) return true;
  return is_pref_flag(1, PF2_BIDINFO_OPPS) && !(flags & BID_INFO_USER_SIDE);
}

// In a tournament the highest seat played at this computer.
int highest_local_seat() {
  // The loop runs upwards and the last match wins; NONE remains when the four seats are external.
  int local = NONE;
  for (int s = 0; s < 4; s++)
    if (get_player_type(s) != KIND_EXTERN) local = s;
  return local;
}

// The selection of next_bid_info_entry: the next index and the game state at its restart.
int next_entry = 0;
int restart_state = 0;

}  // namespace

void init_bid_info(bid_info_record* r) {
  // Zeroing empties the texts, but 0 is a real seat and index, so the fields after it need
  // explicit "nothing" values.
  memset(r, 0, sizeof *r);
  r->call = NONE;
  r->seat = NONE;
  r->call_index = -1;
  r->trump = 4;
  r->no_meaning = 1;
}

bool add_bid_info_line(bid_info_record* r, const char* text) {
  // An empty text counts as stored and uses up no line.
  if (!text || !text[0]) return true;
  for (char* line : {r->lines[0], r->lines[1], r->lines[2]})
    if (!line[0]) {
      copy_text(line, BID_INFO_TEXT, text);
      return true;
    }
  return false;
}

void fill_bid_info(bid_info_record* r, int seat, const player_mem* meaning, const player_know* know) {
  (void)seat;
  // When the meaning belongs to another call or lacks the mark, the texts stay untouched, so the
  // record must come from init_bid_info.
  bool meant = meaning && know && meaning->call == r->call && meaning->mark == 'P';
  r->no_meaning = meant ? 0 : 1;
  if (!meant) return;
  r->artificial = meaning->kind == KIND_ARTIFICIAL;
  r->forcing = meaning->forcing & 7;
  r->forcing_limit = meaning->min_contract;
  r->trump = meaning->trump <= 3 ? meaning->trump : 4;
  r->help_topic = nullptr;
  if (meaning->name >= 0 && meaning->name < get_id_count()) {
    const char* name = get_id(meaning->name);
    if (name && name[0] && name[0] != '-' && name[0] != '_') copy_text(r->convention, sizeof r->convention, name);
  }
  // The low four bits hold the strain: 35 (2 * 16 + 3) gives 3, while a pass (7) is above 4 and is
  // treated as 4.
  int strain = (r->call & 15) <= 4 ? r->call & 15 : 4;
  format_points_text(r->strength, sizeof r->strength, strain, know, r->call_index, meaning->kind);
  // The suits that the call showed, joined into lines of about 36 letters.
  std::string pieces[4];
  int count = 0;
  suit_pieces(know, r->call_index, pieces, &count);
  std::string line;
  int written = 0;
  // The first finished line becomes the summary, later ones go to the description lines. Four
  // pieces make at most four lines, which just fit an initialised record.
  auto flush = [&] {
    if (line.empty()) return;
    if (written == 0) copy_text(r->summary, sizeof r->summary, line.c_str());
    else add_bid_info_line(r, line.c_str());
    written++;
    line.clear();
  };
  for (int i = 0; i < count; i++) {
    std::string next = line.empty() ? pieces[i] : line + "  " + pieces[i];
    // The width is tested on the joined text. A single piece that is too wide still gets a line,
    // because an empty line is never flushed.
    if (!line.empty() && estimate_text_width(next.c_str()) >= LINE_WIDTH) {
      flush();
      next = pieces[i];
    }
    line = next;
  }
  // The loop flushes when the next piece does not fit, so the last line is still pending here.
  flush();
}

void get_know_records(int viewpoint, int player, bool best, player_mem** meaning, player_know** know) {
  int p = player == NONE ? viewpoint : player;
  // A trial call's meaning goes to the scratch record, the seat's own stays.
  if (meaning) *meaning = get_player_mem(viewpoint, p, is_trial_calc_mode() ? 2 : 0);
  if (know) *know = best ? get_best_know(viewpoint, p) : get_mirr_record(viewpoint, p);
}

int add_bid_info_entry(bid_info_list* list, int seat) {
  if (!list || seat < 0 || seat > 3 || list->count >= BID_INFO_MAX || !know_blocks_allocated()) return -1;
  int index = get_last_call_index();
  if (index < 0) return -1;
  int viewpoint = seat;
  if (get_game_mode() == 1) {
    int local = highest_local_seat();
    if (local != NONE) viewpoint = local;
  }
  player_mem* meaning = nullptr;
  player_know* know = nullptr;
  get_know_records(viewpoint, seat, false, &meaning, &know);
  if (!meaning || !know) return -1;
  // The slot is taken after the checks, so a failure leaves the list unchanged. A hidden call
  // keeps its slot too: -1 does not mean that nothing was recorded.
  int i = list->count++;
  bid_info_record* r = &list->records[i];
  init_bid_info(r);
  r->seat = seat;
  r->call_index = index;
  r->call = get_call(index);
  fill_bid_info(r, seat, meaning, know);
  int flags = 0;
  // A pass is routine as one of the first two calls or when the same side's previous call was a
  // pass: index 5 looks at index 3.
  if (r->call == PASS && (index < 2 || get_call(index - 2) == PASS)) flags |= BID_INFO_ROUTINE_PASS;
  bool user_side = false;
  for (int s : {seat, (seat + 2) & 3})
    user_side |= get_game_mode() == 1 ? get_player_type(s) != KIND_EXTERN : get_player_type(s) == KIND_HUMAN;
  if (user_side) flags |= BID_INFO_USER_SIDE;
  list->flags[i] = flags;
  return is_shown(list, i) ? i : -1;
}

int next_bid_info_entry(bid_info_list* list, bool restart) {
  if (!list) return -1;
  if (restart) {
    next_entry = 0;
    restart_state = get_gstat();
  }
  while (next_entry < list->count) {
    int i = next_entry++;
    if ((list->flags[i] & BID_INFO_ROUTINE_PASS) && !is_pref_flag(1, PF2_BIDINFO_PASS_ALSO)) continue;
    // A walk restarted in a state above 4 also returns the calls that the preferences hide, except
    // routine passes, which were dropped just before.
    if (is_shown(list, i) || restart_state > 4) return i;
  }
  return -1;
}
