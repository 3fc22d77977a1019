/*
 * Turns what the knowledge holds about a call into short display texts and keeps them in a list
 * that can be paged through. add_bid_info_entry takes the auction's last call, and fill_bid_info
 * writes its points, convention, shape and text lines from the seat's meaning and knowledge
 * record. The builders of suit lines make one text per suit, and format_suit_groups then merges
 * suits whose texts are equal. Text style and paging position are shared by the whole program, so
 * the style has to be set before formatting and a second walk through a list restarts the first.
 * At the end, an auction entry is turned into a help record for display.
 */
#include "bidding/bid_information.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "bidding/bid_context.h"
#include "bidding/call_help.h"
#include "bidding/call_meaning.h"
#include "bidding/know_blocks.h"
#include "bidding/know_texts.h"
#include "bidding/rule_files.h"
#include "bidding/value_texts.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/preferences.h"
#include "core/texts.h"

namespace {

const int PASS = 7;
const int KIND_ARTIFICIAL = 4;
enum { TEXT_ACES = 105, TEXT_KINGS = 106, TEXT_STOPPER = 113, TEXT_CONTROL = 111, TEXT_OR = 126 };

int style = 0;

// GCC takes the attribute after the parameter list only on a declaration, hence the separate one;
// it lets the compiler check the arguments against the format.
int append_info(char* out, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Appends at the terminator, so out must already hold a terminated text. What does not fit is cut,
// and the length is measured again at the end because vsnprintf answers the length the uncut text
// would have had.
int append_info(char* out, int size, const char* format, ...) {
  int n = (int)strlen(out);
  if (n >= size - 1) return n;
  va_list args;
  va_start(args, format);
  vsnprintf(out + n, size - n, format, args);
  va_end(args);
  return (int)strlen(out);
}

bool rule_style() { return style == 1; }

// The suit escape of one text: a ring of four buffers.
const char* suit_escape(int suit) {
  // Four buffers let several escapes stand in one format call; the fifth call overwrites the text
  // of the first, so a result must not be kept. Four bytes just hold the longest form: backslash,
  // s, letter and terminator.
  static char ring[4][4];
  static int next = 0;
  char* e = ring[next];
  next = (next + 1) & 3;
  snprintf(e, sizeof ring[0], rule_style() ? "\\%c" : "\\s%c", get_strain_text(suit)[0]);
  return e;
}

// The suit leading a line: the longest expected length, the call's strain first.
int leading_suit(const player_know* r, int strain) {
  // A strain that is no suit, such as 4, starts the search at spades.
  int best = strain >= CLUBS && strain <= SPADES ? strain : SPADES;
  // Only a strictly longer suit takes the lead, so the call's own strain wins a tie, and among the
  // other suits the higher one does.
  for (int s = SPADES; s >= CLUBS; s--)
    if (r->suits[s].exp_len > r->suits[best].exp_len) best = s;
  return best;
}

// One kind of suit line: the texts per suit, grouped, in window style joined.
int format_kind_line(char out[][BID_INFO_LINE], int lengths[], int strain, const char* tag,
                     char texts[4][BID_INFO_LINE]) {
  const char* pointers[4] = {texts[0], texts[1], texts[2], texts[3]};
  char groups[4][BID_INFO_LINE];
  int sizes[4];
  int n = format_suit_groups(groups, sizes, strain, pointers);
  if (n == 0) return 0;
  if (rule_style()) {
    for (int i = 0; i < n; i++) {
      // The tag and the opening quote belong to the first group alone; format_suit_groups has
      // already closed the quote after the last one.
      snprintf(out[i], BID_INFO_LINE, "%s%s%s", i == 0 ? tag : "", i == 0 ? "\"" : "", groups[i]);
      lengths[i] = (int)strlen(out[i]);
    }
    return n;
  }
  out[0][0] = 0;
  for (int i = 0; i < n; i++) append_info(out[0], BID_INFO_LINE, "%s%s", i ? "   " : "", groups[i]);
  lengths[0] = (int)strlen(out[0]);
  return n;
}

// Whether the call at index k stated the value of that stamp (k = 0: every value).
bool stated(int stamp, int k) { return is_stamp_of_call(stamp, k); }

void format_answer(char* out, const honour_response& answer, int text, int plus_rank, int minus_rank,
                   const player_know* r, int k) {
  append_info(out, BID_INFO_LINE, "#%s ", get_text_by_id(text));
  // A suit number of 4 or more means that the answer names no suit, and it must not be used as an
  // index.
  for (int i = 0; i < 2; i++)
    if (answer.plus_suit[i] < 4)
      append_info(out, BID_INFO_LINE, "%c %s%c ", '+', suit_escape(answer.plus_suit[i]), lang_rank_letter(plus_rank));
  if (answer.minus_suit < 4)
    append_info(out, BID_INFO_LINE, "%c %s%c ", '-', suit_escape(answer.minus_suit), lang_rank_letter(minus_rank));
  // Counts are kept in tenths: 20 prints as 2. With a count of 10 and an alternative of 40 the
  // line gives 1, the word for "or", and 4.
  append_info(out, BID_INFO_LINE, "= %d", answer.count / 10);
  if (answer.alt_count != answer.count) append_info(out, BID_INFO_LINE, " %s %d", get_text_by_id(TEXT_OR), answer.alt_count / 10);
  if (answer.plus_suit[0] < 4) {
    // The queen's probability is in percent: from 90 she is shown as held, up to 10 as missing,
    // and between the two nothing is said.
    int queen = r->suits[answer.plus_suit[0]].card_prob[10];
    if (queen >= 90) append_info(out, BID_INFO_LINE, " & %s%c  ", suit_escape(answer.plus_suit[0]), lang_rank_letter(10));
    else if (queen <= 10) append_info(out, BID_INFO_LINE, ", %s%c = 0", suit_escape(answer.plus_suit[0]), lang_rank_letter(10));
  }
  (void)k;
}

// A queen answer alone: the plus suit's cards stated by the call.
void format_queen_answer(char* out, const honour_response& answer, const player_know* r, int k) {
  int plus = answer.plus_suit[0];
  // The suit test has to come first, since the stamp is read from that suit's record.
  if (plus > 3 || !stated(r->suits[plus].card_stamp, k)) return;
  int queen = r->suits[plus].card_prob[10];
  if (queen >= 90 || queen <= 10)
    append_info(out, BID_INFO_LINE, " %s%c = %d", suit_escape(plus), lang_rank_letter(10), queen >= 90 ? 100 : 0);
}

// Puts a text into the current line, or the next one when it holds text.
void put_line(bid_info_entry* e, int* line, const char* text) {
  if (!text[0]) return;
  // The line number moves on only when the current line is in use. At the last line it stays, and
  // a further text is then dropped by the emptiness test below.
  if (e->lines[*line][0] && *line + 1 < BID_INFO_LINES) (*line)++;
  if (!e->lines[*line][0]) snprintf(e->lines[*line], BID_INFO_LINE, "%s", text);
}

// Chooses through whose eyes the call is read and marks the local sides by seat parity. In game
// mode 1 the highest-numbered seat that is not external is the viewpoint, or the given seat if all
// are external; in other modes the seat looks at its own call and only human players make a side
// local.
int viewpoint_seat(int seat, bool local_side[2]) {
  local_side[0] = local_side[1] = false;
  if (get_game_mode() == 1) {
    int viewpoint = seat;
    for (int s = 0; s < 4; s++)
      if (get_player_type(s) != KIND_EXTERN) {
        local_side[s & 1] = true;
        viewpoint = s;
      }
    return viewpoint;
  }
  for (int s = 0; s < 4; s++)
    if (get_player_type(s) == KIND_HUMAN) local_side[s & 1] = true;
  return seat;
}

// The order of the tests matters: a level above 4 overrides all preferences, while a pass after a
// pass is held back before the "all" preference is asked. The flags are read from the list, so
// they must be stored first.
bool is_shown(const bid_info_entries* list, int i, int level) {
  int flags = list->flags[i];
  if (level > 4) return true;
  if ((flags & BID_INFO_PASS_AFTER_PASS) && !is_pref_flag(1, PF2_BIDINFO_PASS_ALSO)) return false;
  if (is_pref_flag(1, PF2_BIDINFO_ALL)) return true;
  return is_pref_flag(1, PF2_BIDINFO_OPPS) && !(flags & BID_INFO_LOCAL_SIDE);
}

// Kept between calls of next_bid_info_entry, so only one walk can be in progress at a time.
int next_entry = 0;
int next_level = 0;

}  // namespace

void set_bid_info_style(int value) { style = value; }
int get_bid_info_style() { return style; }

int format_suit_groups(char out[][BID_INFO_LINE], int lengths[], int first, const char* const texts[4]) {
  bool done[4] = {false, false, false, false};
  // The mask keeps the index in range, so a strain of 4 becomes 0. The first suit occurs twice in
  // the order, and done skips it the second time.
  const int order[5] = {first & 3, SPADES, HEARTS, DIAMONDS, CLUBS};
  int count = 0;
  for (int s : order) {
    if (done[s]) continue;
    done[s] = true;
    if (!texts[s] || !texts[s][0]) continue;
    char* line = out[count];
    snprintf(line, BID_INFO_LINE, "%s", suit_escape(s));
    // Equal texts join the group of the suit that came first. With spades leading and the texts 5,
    // 3, 3, 2 from spades down, three groups result, the middle one naming hearts and diamonds.
    for (int t = SPADES; t >= CLUBS; t--)
      if (!done[t] && texts[t] && strcmp(texts[t], texts[s]) == 0) {
        append_info(line, BID_INFO_LINE, ",%s", suit_escape(t));
        done[t] = true;
      }
    append_info(line, BID_INFO_LINE, " %s", texts[s]);
    lengths[count] = (int)strlen(line);
    count++;
  }
  // Only the closing quote is added here; whoever calls this in rule-file style has to write the
  // opening one.
  if (count > 0 && rule_style()) {
    append_info(out[count - 1], BID_INFO_LINE, "\"");
    lengths[count - 1] = (int)strlen(out[count - 1]);
  }
  return count;
}

int format_lengths_line(char out[][BID_INFO_LINE], int lengths[], int strain, const player_know* r, int k) {
  // All texts start empty, and a suit whose text stays empty is left out of the groups.
  char texts[4][BID_INFO_LINE] = {};
  for (int s = SPADES; s >= CLUBS; s--) format_suit_text(texts[s], BID_INFO_LINE, s, r, k, true);
  return format_kind_line(out, lengths, leading_suit(r, strain), " lengths:", texts);
}

int format_stops_line(char out[][BID_INFO_LINE], int lengths[], int strain, const player_know* r, int k) {
  char texts[4][BID_INFO_LINE] = {};
  for (int s = SPADES; s >= CLUBS; s--) {
    const suit_know& sk = r->suits[s];
    if (sk.stopper != 0 && stated(sk.stopper_stamp, k))
      snprintf(texts[s], BID_INFO_LINE, "%s %s", get_text_by_id(TEXT_STOPPER), get_stopper_text(sk.stopper));
  }
  return format_kind_line(out, lengths, leading_suit(r, strain), " stops:", texts);
}

int format_controls_line(char out[][BID_INFO_LINE], int lengths[], int strain, const player_know* r, int k) {
  char texts[4][BID_INFO_LINE] = {};
  for (int s = SPADES; s >= CLUBS; s--) {
    const suit_know& sk = r->suits[s];
    // Three conditions must hold: a control value above 10, a certainty of at least 80, and a
    // stamp that ties the value to the call asked about.
    if (sk.controls > 10 && sk.controls_cert >= 80 && stated(sk.controls_stamp, k))
      snprintf(texts[s], BID_INFO_LINE, "%s %s", get_text_by_id(TEXT_CONTROL), get_control_text(sk.controls));
  }
  return format_kind_line(out, lengths, leading_suit(r, strain), " controls:", texts);
}

int format_honour_answers(char out[][BID_INFO_LINE], int lengths[], const player_know* r, int k) {
  char* line = out[0];
  line[0] = 0;
  // Aces and kings share one loop. The ranks are those named with the plus and the minus suit, one
  // lower for kings than for aces.
  struct kind {
    const honour_response& answer;
    int cert, stamp, text, plus_rank, minus_rank;
    const char* tag;
  } kinds[2] = {
      {r->ace_response, r->ace_response_cert, r->ace_response_stamp, TEXT_ACES, 11, 12, " keycards:"},
      {r->king_response, r->king_response_cert, r->king_response_stamp, TEXT_KINGS, 10, 11, " kings:"},
  };
  for (const kind& h : kinds) {
    // An answer that is too uncertain or was given by another call is not printed, but this call
    // may still have shown the queen, whose suit carries a stamp of its own.
    if (h.cert >= 80 && stated(h.stamp, k)) {
      if (line[0]) append_info(line, BID_INFO_LINE, " ");
      if (rule_style()) append_info(line, BID_INFO_LINE, "%s\"", h.tag);
      format_answer(line, h.answer, h.text, h.plus_rank, h.minus_rank, r, k);
      if (rule_style()) append_info(line, BID_INFO_LINE, "\"");
    } else {
      format_queen_answer(line, h.answer, r, k);
    }
  }
  lengths[0] = (int)strlen(line);
  return line[0] ? 1 : 0;
}

void init_bid_info(bid_info_entry* e) {
  memset(e, 0, sizeof *e);
  e->call = 255;
  e->meaning = -1;
  e->seat = 255;
  e->index = 0;
  // Natural is the starting value, so has_bid_info_meaning answers false for an entry that
  // fill_bid_info left alone.
  e->natural = 1;
  e->artificial = 0;
  e->strain = 4;
  e->forcing = 0;
}

// Needs the entry's call and index set and its texts empty, as init_bid_info and
// add_bid_info_entry leave them, because lines are appended to or tested for being empty.
void fill_bid_info(bid_info_entry* e, int seat, const player_mem* m, const player_know* r) {
  if (!m || !r || m->call != e->call) return;
  const CallEntryInfo* entry = get_call_entry(e->index);
  if (entry) e->explanation = *entry;
  e->meaning = m->name;
  e->natural = m->mark == 'N';
  e->artificial = m->kind == KIND_ARTIFICIAL;
  // The three low bits are carried over and higher ones dropped: 5 stays 5, forcing and limited.
  // The limit is copied only with the third bit and otherwise remains 0.
  e->forcing = (m->forcing & 1 ? 1 : 0) + (m->forcing & 2 ? 2 : 0);
  if (m->forcing & 4) {
    e->forcing += 4;
    e->limit = m->min_contract;
  }
  e->strain = m->trump <= 4 ? m->trump : 4;
  // The first four calls show everything known so far.
  int k = e->index < 4 ? 0 : e->index;
  int mark = get_call_mark(e->index);
  int shown = format_points_text(e->points, sizeof e->points, e->strain, r, k, mark);
  if (shown == 8) {
    // The label is added through a second buffer because snprintf must not read from the buffer it
    // writes to.
    char text[sizeof e->points];
    snprintf(text, sizeof text, "%s: %s", get_language() == LANG_GERMAN ? "F" : "H", e->points);
    snprintf(e->points, sizeof e->points, "%s", text);
  }
  if (m->name >= 0 && m->name < get_id_count()) {
    const char* name = get_id(m->name);
    // Identifiers that begin with a dash or an underscore are not displayed as conventions.
    if (name && name[0] && name[0] != '-' && name[0] != '_')
      format_convention_name(e->convention, sizeof e->convention, name, seat, e->strain);
  }
  char lines[4][BID_INFO_LINE];
  int lengths[4];
  int line = 0;
  int n = format_lengths_line(lines, lengths, e->strain, r, k);
  // A short hand pattern moves up beside short points. Nine characters are one window-style escape
  // of three, a space and five characters of text.
  if (n == 1 && lengths[0] <= 9 && strlen(e->points) <= 10) {
    snprintf(e->shape, sizeof e->shape, "%s", lines[0]);
  } else {
    for (int i = 0; i < n; i++) {
      if (i) append_info(e->lines[0], BID_INFO_LINE, "   ");
      append_info(e->lines[0], BID_INFO_LINE, "%s", lines[i]);
    }
  }
  n = format_stops_line(lines, lengths, e->strain, r, k);
  if (n) put_line(e, &line, lines[0]);
  // Controls are left out for strain 4, which is also what a meaning without a valid trump gets.
  if (e->strain != 4) {
    n = format_controls_line(lines, lengths, e->strain, r, k);
    if (n) put_line(e, &line, lines[0]);
  }
  if (e->convention[0] || e->artificial) {
    n = format_honour_answers(lines, lengths, r, k);
    if (n) put_line(e, &line, lines[0]);
  }
}

bool has_bid_info_meaning(const bid_info_entry* e) { return e->call != 255 && !e->natural; }

bool add_bid_info_line(bid_info_entry* e, const char* text) {
  if (!text || !text[0]) return true;
  for (char* line : e->lines)
    if (!line[0]) {
      snprintf(line, BID_INFO_LINE, "%s", text);
      return true;
    }
  return false;
}

int add_bid_info_entry(bid_info_entries* list, int seat) {
  if (!list || seat < 0 || seat > 3 || list->count >= BID_INFO_ENTRIES || !know_blocks_allocated()) return -1;
  int index = get_last_call_index();
  if (index < 0) return -1;
  bool local_side[2];
  int viewpoint = viewpoint_seat(seat, local_side);
  const player_know* record = get_mirr_record(viewpoint, seat);
  const player_mem* meaning = get_player_mem(viewpoint, seat, 0);
  if (!record || !meaning) return -1;
  int i = list->count;
  bid_info_entry* e = &list->entries[i];
  // Must precede the assignments below, since it clears the whole entry.
  init_bid_info(e);
  e->index = index;
  e->seat = seat;
  e->call = get_call(index);
  fill_bid_info(e, seat, meaning, record);
  int flags = 0;
  if (local_side[seat & 1]) flags |= BID_INFO_LOCAL_SIDE;
  // A pass as one of the first two calls gets the flag whatever came before it; later passes get
  // it only directly after another pass.
  if (e->call == PASS && (index < 2 || get_call(index - 1) == PASS)) flags |= BID_INFO_PASS_AFTER_PASS;
  list->flags[i] = flags;
  // The entry is recorded even when -1 is returned, so a later walk at a higher analysis level can
  // still show it.
  list->count++;
  return is_shown(list, i, 0) ? i : -1;
}

int next_bid_info_entry(bid_info_entries* list, bool restart) {
  if (!list) return -1;
  // The level is read only on a restart, so a change during a walk takes effect with the next one.
  // At the end the position stays put, and an entry added afterwards is found without restarting.
  if (restart) {
    next_level = get_analyse_bids();
    next_entry = 0;
  }
  while (next_entry < list->count) {
    int i = next_entry++;
    if (is_shown(list, i, next_level)) return i;
  }
  return -1;
}

bool fill_call_help_record(int index, HelpRecord* record) {
  const CallEntryInfo* entry = get_call_entry(index);
  if (!entry || !entry->text_at) return false;
  const char* topic = get_call_explanation(index);
  if (!topic || !topic[0]) return false;
  // Cleared only after the checks, so the caller's record is untouched when the answer is false.
  memset(record, 0, sizeof *record);
  snprintf(record->topic, sizeof record->topic, "%s", topic);
  for (int i = 0; i < HELP_STRAINS; i++) record->strains[i] = entry->words[i];
  return true;
}

void show_auction_call_help(int seat, int call, int index) {
  HelpRecord record;
  if (fill_call_help_record(index, &record)) show_call_help(seat, call, index, &record);
}
