// The game log: numbering and rotation, the board records, and the parts of
// each deal written as the game goes on.
#include "files/game_log.h"

#include <sys/file.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/driver_state.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/play_start.h"
#include "core/score.h"
#include "core/texts.h"
#include "core/tricks.h"
#include "core/types.h"
#include "files/bidding_systems.h"
#include "files/config_record.h"
#include "files/deal_writer.h"
#include "files/lessons.h"

namespace {

// make_path writes up to this many bytes, so the buffers given to it and to the public path
// functions must be at least this large.
const int PATH_SIZE = 300;

// Where a board stands in the log file, so save_last_deals can copy it again. Line numbers start
// at 1 and both ends of a range are included; 0 means that the part has not been written.
struct BoardRecord {
  int first;       // first line of the board
  int hands_end;   // last line of the hands
  int auction[2];  // first and last line of the auction
  int play[2];     // first and last line of the play and result
  int notes[2];    // first and last line of the instructions and remarks
};

// The state of the one log of this process. The board functions set deal_open, and the *_written
// flags let each part of a board through once, so it may be asked for at several points of the
// game. line_count ties the board records to the file and is right only while text goes through
// write_to_game_log.
struct GameLog {
  FILE* file = nullptr;
  int number = 0;
  struct tm opened = {};
  bool header_written = false;
  // Pauses the logging while the file stays open.
  bool no_logging = false;
  bool pbn = false;
  int line_count = 0;
  int board_count = 0;
  int board_line = 0;
  bool deal_open = false;
  bool auction_written = false;
  bool result_written = false;
  bool instructions_written = false;
  bool notes_written = false;  // remarks and the board separator
  int last_scoring = 9;  // scoring kind of the last scoring line; 9 none
  char name[PATH_SIZE] = "";  // a name given instead of a number
  char event[80] = "";        // header text named by a deal file
  // A ring: when more boards are logged than it holds, the newest replaces the oldest.
  BoardRecord boards[GAME_LOG_BOARDS] = {};
};
GameLog glog;
bool folder_made = false;
// Callbacks for the settings lines; either may be null and is tested before use.
SettingsLinesSource settings_lines = {};

void write_settings_lines(std::string* out, bool pbn) {
  if (settings_lines.write) settings_lines.write(out, pbn);
}

const char* log_folder(char* out, int size) {
  const char* env = getenv("ZTLOGDIR");
  if (env && env[0])
    snprintf(out, size, "%s", env);
  else
    snprintf(out, size, "/DATA/LOG");
  return out;
}

void make_path(char* out, const char* name, int number, const char* extension) {
  char folder[PATH_SIZE];
  std::string path = log_folder(folder, sizeof folder);
  // A plain name goes into the log folder. One that starts with a dot or slash, or has a colon as
  // its second character, is taken as a path of its own. Reading name[1] is valid because name[0]
  // is known not to be the terminator.
  bool plain = name && name[0] && name[0] != '.' && name[0] != '/' && name[0] != '\\' && name[1] != ':';
  char number_text[16];
  // Three digits with leading zeros: number 7 and extension "bdl" give "log-007.bdl" in the log
  // folder.
  snprintf(number_text, sizeof number_text, "%3.3d", number);
  if (!name || !name[0])
    path += std::string("/log-") + number_text + "." + extension;
  else if (plain)
    path += std::string("/") + name + "." + extension;
  else
    path = std::string(name) + "." + extension;
  // A path of 300 characters or more is reported, and the copy below cuts it to 299.
  if (path.size() >= PATH_SIZE) log_message(LOG_SYSERR, "log path too long: %s\n", path.c_str());
  snprintf(out, PATH_SIZE, "%s", path.c_str());
}

bool writing() { return glog.file && !glog.no_logging; }

// The record of the newest board, at (board_count - 1) modulo the ring size. Before the first
// board it is slot 0, so the index is never negative.
BoardRecord& board() { return glog.boards[(glog.board_count > 0 ? glog.board_count - 1 : 0) % GAME_LOG_BOARDS]; }

// Writes a part and answers its first and last line.
void write_part(const std::string& text, int range[2]) {
  // The range follows from the line count before and after the write: at 10 lines, a text of two
  // lines gives 11 and 12. An empty text gives a first line above the last, which copies as
  // nothing.
  int first = glog.line_count + 1;
  write_to_game_log(text.c_str());
  if (range) {
    range[0] = first;
    range[1] = glog.line_count;
  }
}

// A log that another instance has open is locked by it.
bool is_locked_elsewhere(const char* path) {
  char full[PATH_MAX_LEN];
  FILE* f = fopen(resolve_path(full, path), "r");
  if (!f) return false;
  // LOCK_NB makes the call answer at once instead of waiting. If the lock is granted, nobody held
  // it, and fclose gives it up again. The lock belongs to the open file, so a log opened elsewhere
  // in this same process counts as locked too.
  bool locked = flock(fileno(f), LOCK_EX | LOCK_NB) != 0;
  fclose(f);
  return locked;
}

int next_free_number() {
  char path[PATH_SIZE];
  // Takes the lowest number whose "bdl" file does not exist. If there is none, the old logs are
  // deleted, except those in use, and the search runs once more. The answer is 0 when that frees
  // no number either.
  for (int n = 1; n <= GAME_LOG_NUMBERS; n++) {
    make_path(path, nullptr, n, "bdl");
    if (!file_exists(path)) return n;
  }
  for (int n = GAME_LOG_NUMBERS; n >= 1; n--) {
    // The logs of a number whose game log another instance has open stay.
    bool in_use = false;
    // A lock on either game log protects all four files of the number, so the error logs of a
    // running instance stay as well.
    for (const char* extension : {"cdl", "bdl"}) {
      make_path(path, nullptr, n, extension);
      in_use = in_use || (file_exists(path) && is_locked_elsewhere(path));
    }
    for (const char* extension : {"crr", "cdl", "brr", "bdl"}) {
      make_path(path, nullptr, n, extension);
      if (!file_exists(path)) continue;
      if (in_use)
        log_message(LOG_DEBUG, "log in use kept: %s\n", path);
      else
        delete_file(path);
    }
  }
  for (int n = 1; n <= GAME_LOG_NUMBERS; n++) {
    make_path(path, nullptr, n, "bdl");
    if (!file_exists(path)) return n;
  }
  return 0;
}

bool deal_log_sink(const char* text) { return writing() && write_to_game_log(text); }

// The current deal from the game state.
void snapshot(full_deal* d) {
  init_full_deal(d);
  d->dealer = get_dealer();
  d->vulnerability = get_vulnerability();
  snprintf(d->title, sizeof d->title, "%s", get_deal_title());
  snprintf(d->description, sizeof d->description, "%s", get_deal_description());
  for (int card = 0; card < 52; card++) {
    int owner = get_card_owner(card);
    if (owner >= 0 && owner < 4) {
      d->hands[owner][card_suit(card)][card_rank(card)] = 1;
      // Index 13 holds the length of the suit, which the hand diagram uses for its spacing.
      d->hands[owner][card_suit(card)][13]++;
    }
  }
  // The call index is that of the last call, hence the <=. Calls beyond DEAL_CALLS_MAX are left
  // out to stay inside the record's arrays.
  for (int i = 0; i <= get_last_call_index() && d->call_count < DEAL_CALLS_MAX; i++) {
    d->calls[d->call_count] = (int16_t)get_call(i);
    d->alerts[d->call_count] = get_call_alert(i) ? 1 : 0;
    d->call_count++;
  }
  // Players: each seat that is not Computer or has a name, by its name or
  // its kind's name.
  for (int seat = 0; seat < 4; seat++) {
    int kind = get_player_type(seat);
    const char* name = is_player_name_set(seat) ? get_player_name(seat, false) : nullptr;
    if (!name && kind != KIND_COMPUTER) name = get_player_type_name(kind);
    if (name) snprintf(d->names[seat], sizeof d->names[seat], "%s", name);
  }
  d->declarer = get_declarer();
  if (get_contract_level() > 0 && d->declarer != NONE) {
    d->contract_given = 1;
    d->contract = make_call(get_contract_level(), get_contract_strain());
    d->double_state = get_double_state();
  } else if (d->call_count == 4 && d->calls[0] == 7 && d->calls[1] == 7 && d->calls[2] == 7 && d->calls[3] == 7) {
    d->contract_given = 1;  // passed out
    d->contract = 7;
    // With no declarer, collect_tricks finds no tricks and no result is filled in below.
    d->declarer = NONE;
  }
  // The cards below are added in the order they fell; this tells collect_tricks to seat them from
  // each trick's leader.
  d->play_order = 1;
  for (int n = 0; n < 13; n++) {
    const TrickRecord* t = get_trick_record(n);
    if (!t || t->leader == NONE) break;
    for (int k = 0; k < 4; k++) {
      // The trick record is indexed by seat, so the walk starts at the leader: leader 2 gives
      // seats 2, 3, 0, 1. The first missing card ends an unfinished trick.
      int card = t->card[(t->leader + k) & 3];
      if (card == NONE) break;
      d->played[d->played_count++] = (int16_t)card;
    }
  }
  // Until the deal is over the result and score stay unset, and the writers leave their lines out.
  if (get_gstat() == GSTAT_OVER && d->contract_given && d->declarer != NONE) {
    // The declaring side's tricks, claimed ones included, and the score
    // entered at the end of the deal.
    d->result_given = 1;
    d->tricks = count_declarer_tricks();
    d->score = enter_to_match_table(is_seat_vulnerable(d->declarer) ? 1 : 0, d->tricks, false);
    d->score_given = 1;
  }
}

// The scoring line when the scoring kind differs from the last one written.
void add_scoring_line(std::string* text) {
  int kind = get_scoring_kind();
  // The starting value 9 stands for "none written", so the first call in a new log writes the
  // line.
  if (kind == glog.last_scoring) return;
  write_scoring_line(text, kind, glog.pbn);
  glog.last_scoring = kind;
}

// The file header once per log, the scoring line when the kind changed and
// the bidding-systems lines when they are asked for.
void write_bidsys_lines() {
  std::string text;
  if (!glog.header_written) {
    write_deal_file_header(&text, glog.event[0] ? glog.event : nullptr, glog.pbn);
    glog.header_written = true;
  }
  add_scoring_line(&text);
  if (swap_conv_log_flag(0)) {
    // The lines go out as comments, which begin with "%" in PBN and with a dot in the own form.
    char comment = glog.pbn ? '%' : '.';
    char systems[2][400];
    format_pair_bidsys_text(0, systems[0], true);
    format_pair_bidsys_text(1, systems[1], true);
    char line[512];
    snprintf(line, sizeof line, "%c%s:  %s\n", comment, get_fixed_text_padded(39, 12), systems[0]);
    text += line;
    snprintf(line, sizeof line, "%c            :  %s\n", comment, systems[1]);
    text += line;
  }
  // No range is kept: these lines belong to the log, not to a board, and save_last_deals does not
  // copy them with one.
  write_part(text, nullptr);
}

// The board header: a new board whose record begins at the next line, its
// parts not yet written.
void write_board_header(const full_deal* d) {
  // The count must go up first, because board() picks the slot from it; otherwise the previous
  // board's record would be overwritten.
  glog.board_count++;
  glog.board_line = glog.line_count + 1;
  BoardRecord& b = board();
  // Clears what an older board may have left in this slot of the ring. Zeros mark the parts still
  // to come.
  b = BoardRecord{glog.board_line, 0, {0, 0}, {0, 0}, {0, 0}};
  glog.deal_open = true;
  glog.auction_written = glog.result_written = glog.instructions_written = glog.notes_written = false;
  std::string text;
  write_deal_part(&text, d, glog.board_count, glog.pbn, DEAL_PART_BOARD);
  int range[2];
  write_part(text, range);
  // For now the board ends with its header; begin_board moves this on when the hands are written.
  b.hands_end = range[1];
}

// Starts a board: header parts, the board header and the hands (seat none:
// all four).
void begin_board(const full_deal* d, int seat = NONE) {
  // The previous board must be finished first, since its missing parts still go into its own
  // record. The header, scoring, system and settings lines come next, ahead of the line where the
  // new record begins.
  finish_log_deal();
  write_bidsys_lines();
  log_settings_lines();
  write_board_header(d);
  std::string text;
  if (seat == NONE)
    write_deal_part(&text, d, glog.board_count, glog.pbn, DEAL_PART_HANDS);
  else
    write_deal_hand(&text, d, seat, glog.pbn);
  int range[2];
  write_part(text, range);
  // Extends the first range over the hands, so header and hands are copied as one piece.
  board().hands_end = range[1];
}

void write_auction(const full_deal* d) {
  // Does nothing without an open board or when the auction, or the play start in its place, has
  // been written.
  if (!glog.deal_open || glog.auction_written) return;
  std::string text;
  write_deal_part(&text, d, glog.board_count, glog.pbn, DEAL_PART_AUCTION);
  write_part(text, board().auction);
  glog.auction_written = true;
}

void write_result(const full_deal* d) {
  if (!glog.deal_open || glog.result_written) return;
  std::string text;
  // Settings changed during the deal come before its play (the own form's
  // pass-out line stands alone).
  bool passed_out = d->contract_given && d->contract == 7;
  // These lines fall inside the play range, so they are copied together with the play.
  if (glog.pbn || !passed_out) write_settings_lines(&text, glog.pbn);
  write_deal_part(&text, d, glog.board_count, glog.pbn, DEAL_PART_PLAY);
  write_part(text, board().play);
  glog.result_written = true;
  // Pushes the finished play out of the stream buffer without waiting for the buffer to fill.
  if (glog.file) fflush(glog.file);
}

// A remark text, its inner line ends followed by the continuation.
void add_remark_text(std::string* out, const char* text, const char* continuation) {
  for (const char* p = text; *p; p++) {
    *out += *p;
    // The continuation is added when more text follows the line end. "a\nb" becomes two lines, the
    // second with the continuation in front, while a final line end adds nothing.
    if (*p == '\n' && p[1]) *out += continuation;
  }
  if (!*text || out->back() != '\n') *out += '\n';
}

void add_remarks(std::string* out, const remark_list* list) {
  char comment = glog.pbn ? '%' : '.';
  bool first = true;
  for (int phase = REMARK_DEALT; phase <= REMARK_SHOWPLAY; phase++) {
    const remark_entry* e = find_remark(phase, list);
    if (!e || !e->text || !e->text[0]) continue;
    // The opening blank or comment line is written once, before the first remark that has text;
    // without remarks nothing is added.
    if (first) *out += glog.pbn ? std::string(1, comment) + "\n" : "\n";
    first = false;
    if (glog.pbn) {
      *out += std::string("{ /") + get_remark_phase_keyword(phase) + "\n";
      add_remark_text(out, e->text, " ");
      *out += "}\n";
    } else {
      // Thirteen blanks and a colon, the same column as the continuation lines of the deal
      // writers.
      std::string continuation = std::string(13, ' ') + ": ";
      *out += std::string("\n") + get_fixed_text(25) + "/" + get_remark_phase_keyword(phase) + "\n" + continuation;
      add_remark_text(out, e->text, continuation.c_str());
    }
  }
}

// The lesson instructions, once per board; they begin the board's notes.
void write_instructions(const instruction_item* instructions) {
  // Also blocked once the notes are written, because the board separator has then closed the
  // board.
  if (!glog.deal_open || glog.instructions_written || glog.notes_written) return;
  std::string text;
  write_instruct_list(&text, instructions, glog.pbn, glog.pbn ? '%' : '.');
  write_part(text, board().notes);
  glog.instructions_written = true;
}

// The remarks and the board separator, once per board; they end the board's
// notes. Remarks none: the work remark list of the deal in play.
void write_remarks(const full_deal* d, const remark_list* remarks) {
  if (!glog.deal_open || glog.notes_written) return;
  std::string text;
  if (remarks || has_work_remarks()) add_remarks(&text, remarks);
  write_deal_part(&text, d, glog.board_count, glog.pbn, DEAL_PART_END);
  int range[2];
  write_part(text, range);
  BoardRecord& b = board();
  // When instructions were written they already set the first line, which must stay so the range
  // covers both; otherwise the notes begin here.
  if (!glog.instructions_written) b.notes[0] = range[0];
  b.notes[1] = range[1];
  glog.notes_written = true;
}

// Instructions, remarks and the board separator, once per board.
void write_notes(const full_deal* d, const instruction_item* instructions, const remark_list* remarks) {
  // The order matters: write_remarks sets notes_written, after which write_instructions does
  // nothing.
  write_instructions(instructions);
  write_remarks(d, remarks);
}

void set_buffering(FILE* file) {
  const char* env = getenv("ZTLOGBUF");
  int size = env ? atoi(env) : 0;
  // A missing, unreadable or small value, anything below 512, gives a buffer of 2048.
  if (size < 512) size = 2048;
  if (is_pref_flag(0, PF_LOG_UNBUFFERED))
    setvbuf(file, nullptr, _IOLBF, size);
  else
    setvbuf(file, nullptr, _IOFBF, size);
}

}  // namespace

bool open_game_log(const char* name) {
  // An open log counts as success, and a different name is ignored until it is closed.
  if (glog.file) return true;
  time_t now = time(nullptr);
  localtime_r(&now, &glog.opened);
  set_log_open_time(&glog.opened);
  if (name && name[0]) {
    // A given name takes the place of the number, so no free number is looked for. A closed-room
    // instance called without a name keeps the name and number it already has.
    snprintf(glog.name, sizeof glog.name, "%s", name);
  } else if (!is_closed_room_instance()) {
    glog.name[0] = 0;
    glog.number = next_free_number();
    if (glog.number == 0) {
      log_message(LOG_SYSERR, "no free game log number\n");
      return false;
    }
  }
  char folder[PATH_SIZE];
  // The default folders are made once per run; a folder named by ZTLOGDIR must exist already.
  if (!folder_made && !getenv("ZTLOGDIR")) {
    make_dirs("/DATA");
    make_dirs(log_folder(folder, sizeof folder));
    folder_made = true;
  }
  char path[PATH_SIZE];
  make_game_log_path(path);
  if (!open_file(&glog.file, path, "w", true)) return false;
  // Held until the file is closed. It is what is_locked_elsewhere finds in another instance, and
  // it keeps that instance from deleting this log.
  flock(fileno(glog.file), LOCK_EX | LOCK_NB);
  set_buffering(glog.file);
  // Mode "w" starts an empty file, so the counts behind the board records must start at zero too.
  glog.line_count = glog.board_count = glog.board_line = 0;
  glog.header_written = glog.deal_open = false;
  set_log_deal_log_sink(deal_log_sink);
  make_log_file_path(path, glog.name[0] ? glog.name : nullptr, false, is_closed_room_instance());
  open_error_log(path);
  return true;
}

void close_game_log() {
  if (!glog.file) return;
  // Has to run while the file is open, since it may still write the rest of the current board.
  finish_log_deal();
  set_log_deal_log_sink(nullptr);
  bool empty = get_open_file_size(glog.file) == 0 && glog.line_count == 0;
  fclose(glog.file);
  glog.file = nullptr;
  // A log with nothing in it is deleted, which also leaves its number free for next_free_number.
  if (empty) {
    char path[PATH_SIZE];
    make_game_log_path(path);
    delete_file(path);
  }
}

void finish_log_deal() {
  if (!glog.deal_open) return;
  full_deal d;
  snapshot(&d);
  // The auction is written when the game is in the auction or at the opening lead or later. Parts
  // logged during the deal are skipped by their flags, so this adds just what is missing.
  if (get_gstat() == GSTAT_AUCTION || get_gstat() >= GSTAT_LEAD_DUE) write_auction(&d);
  write_result(&d);
  write_notes(&d, get_instruct_list(), nullptr);
  glog.deal_open = false;
}

void log_deal() {
  if (!writing()) return;
  full_deal d;
  snapshot(&d);
  // Game mode 1 with an open board is the one case that adds to a board; otherwise the deal starts
  // a new one.
  if (get_game_mode() != 1 || !glog.deal_open) {
    begin_board(&d);
    return;
  }
  // Tournament: the board began with one hand; the whole deal follows the
  // play as a part of it.
  std::string text = "\n";
  write_deal_part(&text, &d, glog.board_count, glog.pbn, DEAL_PART_HANDS);
  int range[2];
  write_part(text, range);
  BoardRecord& b = board();
  // The full deal joins the play range. If no play was written, the range starts here; otherwise
  // its end moves on, and the lines between are copied too.
  if (!b.play[0]) b.play[0] = range[0];
  b.play[1] = range[1];
}

void log_hand(int seat) {
  if (!writing() || seat < 0 || seat > 3) return;
  full_deal d;
  snapshot(&d);
  begin_board(&d, seat);
}

void log_scoring_line() {
  if (!writing()) return;
  std::string text;
  add_scoring_line(&text);
  write_part(text, nullptr);
}

void log_bidsys_lines() {
  if (writing()) write_bidsys_lines();
}

void log_board_header() {
  if (!writing()) return;
  full_deal d;
  snapshot(&d);
  // Closes the previous board before the new header resets the flags and moves on to the next
  // record.
  finish_log_deal();
  write_board_header(&d);
}

void log_instructions() {
  if (writing()) write_instructions(get_instruct_list());
}

void log_remarks() {
  if (!writing()) return;
  full_deal d;
  snapshot(&d);
  write_remarks(&d, nullptr);
}

void log_settings_lines() {
  if (!writing()) return;
  std::string text;
  write_settings_lines(&text, glog.pbn);
  write_part(text, nullptr);
}

void log_play_start() {
  // The play start takes the place of the auction: it uses the same range and flag, so whichever
  // is written first keeps the other out of the board.
  if (!writing() || !glog.deal_open || glog.auction_written || !has_play_start()) return;
  play_start p;
  get_play_start(&p);
  full_deal d;
  snapshot(&d);
  d.play_start = 1;
  d.contract = p.contract;
  d.double_state = p.double_state;
  d.declarer = p.declarer;
  d.tricks = p.tricks_won;
  // Without a valid leader, the seat after the declarer leads, as on the opening lead.
  d.trick.leader = p.leader >= 0 && p.leader < 4 ? p.leader : next_seat(p.declarer);
  for (int seat = 0; seat < 4; seat++) d.trick.card[seat] = p.trick_cards[seat];
  // Kept within 0 to 4, since a trick has four cards.
  d.trick.card_index = p.card_count < 0 ? 0 : p.card_count > 4 ? 4 : p.card_count;
  std::string text;
  write_deal_part(&text, &d, glog.board_count, glog.pbn, DEAL_PART_PLAY_START);
  write_part(text, board().auction);
  glog.auction_written = true;
}

void log_auction() {
  if (!writing()) return;
  full_deal d;
  snapshot(&d);
  write_auction(&d);
}

void log_play_result() {
  if (!writing()) return;
  full_deal d;
  snapshot(&d);
  write_result(&d);
}

void log_full_deal(const full_deal* deal) {
  if (!writing()) return;
  begin_board(deal);
  write_auction(deal);
  write_result(deal);
  write_notes(deal, (const instruction_item*)deal->instructions, deal->remarks);
  // Closes the board here, so that finish_log_deal does not later add parts taken from the game in
  // play to a deal that came from the caller.
  glog.deal_open = false;
}

int get_log_number() { return glog.number; }
void set_log_number(int number) { glog.number = number; }

void make_log_file_path(char* buffer, const char* name, bool game_log, bool closed) {
  // Game logs end in "bdl", or "cdl" for the closed room; error logs end in "brr" and "crr".
  // next_free_number lists the same four and must change along with them.
  const char* extension = game_log ? (closed ? "cdl" : "bdl") : (closed ? "crr" : "brr");
  make_path(buffer, name, glog.number, extension);
}

void make_game_log_path(char* buffer) {
  make_log_file_path(buffer, glog.name[0] ? glog.name : nullptr, true, is_closed_room_instance());
}

// The closed room's game log under this log's name or number, whichever room this instance plays.
void make_closed_room_log_path(char* buffer) {
  make_log_file_path(buffer, glog.name[0] ? glog.name : nullptr, true, true);
}

bool is_current_game_log(const char* path) {
  char own[PATH_SIZE];
  make_game_log_path(own);
  std::string a = path ? path : "", b = own;
  // Both paths are brought to forward slashes and compared without regard to case, so
  // "\DATA\LOG\log-007.BDL" matches "/DATA/LOG/log-007.bdl". A null path is treated as empty.
  for (char& c : a) c = c == '\\' ? '/' : c;
  for (char& c : b) c = c == '\\' ? '/' : c;
  return compare_nocase(a.c_str(), b.c_str()) == 0;
}

int get_log_board_line() { return glog.board_line; }
int get_log_board_count() { return glog.board_count; }
const struct tm* get_log_open_time() { return &glog.opened; }

// Used when the file header is written, at the first board or system lines, so it must be set
// before that. Null clears it.
void set_game_log_event(const char* text) { snprintf(glog.event, sizeof glog.event, "%s", text ? text : ""); }

void set_pbn_logging(bool on) { glog.pbn = on; }
bool is_game_logging_on() { return !glog.no_logging; }
// logging_on and logging_off answer the state before the call, so a caller can put it back
// afterwards.
bool logging_on() {
  bool was = !glog.no_logging;
  glog.no_logging = false;
  return was;
}
bool logging_off() {
  bool was = !glog.no_logging;
  glog.no_logging = true;
  return was;
}

bool write_to_game_log(const char* text) {
  if (!glog.file) return false;
  fputs(text, glog.file);
  // Counting line ends here keeps line_count in step with the file; the board records depend on
  // it.
  for (const char* p = text; *p; p++)
    if (*p == '\n') glog.line_count++;
  return true;
}

bool save_last_deals(const char* path, int n, const char* description, int options, bool with_header) {
  log_message(LOG_DEBUG, "--> save_last_deals nr %d d %s o %d\n", n, description ? description : "", options);
  if (!glog.file) return false;
  if (glog.deal_open) {
    full_deal d;
    snapshot(&d);
    // Parts of the open board that are asked for and still missing are written to the log first,
    // because the copy below is taken from the log file.
    if ((options & SAVE_AUCTION) && get_gstat() == GSTAT_AUCTION) write_auction(&d);
    if (options & SAVE_PLAY) write_result(&d);
    if (options & SAVE_NOTES) write_notes(&d, get_instruct_list(), nullptr);
  }
  // The file is read through a second stream, which would miss text still in this one's buffer.
  fflush(glog.file);
  char log_path[PATH_SIZE];
  make_game_log_path(log_path);
  FILE* in;
  if (!open_file(&in, log_path, "r", true)) return false;
  std::vector<std::string> lines;
  char buffer[1024];
  std::string line;
  while (fgets(buffer, sizeof buffer, in)) {
    // A line longer than the buffer arrives in pieces. They are joined until the line end, so that
    // lines[i - 1] is line i of the board records.
    line += buffer;
    if (line.back() == '\n') {
      lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(line);
  fclose(in);
  std::string out;
  if (with_header) write_deal_file_header(&out, description, glog.pbn);
  auto copy = [&](int first, int last) {
    // A range starting at 0, a part not written, copies nothing, and the end is held to the lines
    // actually read.
    for (int i = first; i >= 1 && i <= last && i <= (int)lines.size(); i++) out += lines[i - 1];
  };
  if (n > glog.board_count) n = glog.board_count;
  // Records older than the ring holds have been overwritten, so no more boards than that can be
  // copied.
  if (n > GAME_LOG_BOARDS) n = GAME_LOG_BOARDS;
  // Runs from the oldest wanted board to the newest: 5 boards and n = 2 give boards 4 and 5. The
  // slot is found by the same modulo as in board().
  for (int k = glog.board_count - n + 1; k <= glog.board_count; k++) {
    const BoardRecord& b = glog.boards[(k - 1) % GAME_LOG_BOARDS];
    copy(b.first, b.hands_end);
    if (options & SAVE_AUCTION) copy(b.auction[0], b.auction[1]);
    if (options & SAVE_PLAY) copy(b.play[0], b.play[1]);
    if (options & SAVE_NOTES) copy(b.notes[0], b.notes[1]);
  }
  return save_deal_text(path, out);
}

void reopen_game_log(char* buffer, bool keep_closed, bool keep_open) {
  // The caller gets the path whatever the flags say. With neither flag set, the file is closed and
  // opened again; keep_closed stops after closing, and keep_open leaves an open file alone.
  make_game_log_path(buffer);
  if (!keep_open && glog.file) {
    fclose(glog.file);
    glog.file = nullptr;
  }
  // Append mode keeps the text already there, so the line counts and board records stay valid. The
  // lock ended with the old stream and must be taken again.
  if (!keep_closed && !glog.file && open_file(&glog.file, buffer, "a", true)) {
    flock(fileno(glog.file), LOCK_EX | LOCK_NB);
    set_buffering(glog.file);
  }
}

void restart_logs_and_state(const char* name) {
  // Closing comes first because it finishes the open board, which needs the counts and records
  // cleared below.
  close_game_log();
  close_error_log();
  glog.header_written = false;
  glog.board_count = glog.line_count = glog.board_line = 0;
  glog.deal_open = false;
  // Makes the new log write its scoring line even if the scoring kind has not changed.
  glog.last_scoring = 9;
  swap_conv_log_flag(1);
  if (settings_lines.ask_all) settings_lines.ask_all();
  for (BoardRecord& b : glog.boards) b = BoardRecord{};
  open_game_log(name);
}

void set_settings_lines_source(const SettingsLinesSource& source) { settings_lines = source; }

int get_last_log_scoring() { return glog.last_scoring; }
void set_last_log_scoring(int kind) { glog.last_scoring = kind; }

void make_deal_file_name(char* buffer, const char* folder, const char* name, const char* extension) {
  std::string path = folder && folder[0] ? std::string(folder) + "\\" + name : std::string(name);
  // The extension is added when the name has no dot at all: "deal1" with "pbn" becomes
  // "deal1.pbn", while "my.deal" stays as it is.
  if (!strchr(name, '.')) path += std::string(".") + (extension && extension[0] ? extension : get_default_deal_ext());
  if (path.size() >= DEAL_FILE_NAME_SIZE) log_message(LOG_SYSERR, "deal file name too long: %s\n", path.c_str());
  snprintf(buffer, DEAL_FILE_NAME_SIZE, "%s", path.c_str());
}

const char* get_default_deal_ext() {
  // Room for "bd", one language letter and the terminator. The buffer is shared, so the next call
  // overwrites the text.
  static char extension[4];
  snprintf(extension, sizeof extension, "bd%c", get_language_letter_lower(get_language()));
  return extension;
}

void reset_game_log() {
  // Closes the file without finishing the open board or deleting an empty log, unlike
  // close_game_log. The settings callbacks are kept.
  if (glog.file) fclose(glog.file);
  set_log_deal_log_sink(nullptr);
  glog = GameLog();
  folder_made = false;
}
