// Score sheet files: writer, reader, summary and status update.
#include "game/score_sheet.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/match_table.h"
#include "core/pools.h"
#include "core/score.h"
#include "core/texts.h"
#include "core/version.h"
#include "files/config_services.h"
#include "files/config_writer.h"
#include "game/deal_source.h"

namespace {

// Longest sheet line the reader keeps, closing zero included. What lies beyond it is skipped up to
// the line end.
const int SHEET_LINE = 768;
const int FILE_LINE = 1024;
// Size of the buffer in which the log lines of one result are joined on reading, closing zero
// included.
const int DEAL_LOG_MAX = 9998;
// Longer log lines are written in pieces of this size, so that a piece with its "D1 " prefix fits
// in SHEET_LINE.
const int DEAL_LOG_PART = 500;
// Stops the copying from a log file if no next board heading turns up.
const int DEAL_LOG_LINES = 100;
// Scores beyond this bound, in either direction, make a sheet line invalid.
const int MAX_SCORE = 7600;
const int CONFIG_TEXT_MAX = 32768;

// --- writer ---

// First word of a log line, upper-cased: a board starts with "[BOARD" or the
// word for "Deal" of any language (a log is written in its writer's).
bool is_board_start(const char* line) {
  char word[64];
  int n = 0;
  // The word ends at a space, tab or colon, so a heading such as "[board 7]" gives "[BOARD".
  while (line[n] && line[n] != ' ' && line[n] != '\t' && line[n] != ':' && n < 63) {
    word[n] = (char)toupper((unsigned char)line[n]);
    n++;
  }
  word[n] = 0;
  if (strcmp(word, "[BOARD") == 0) return true;
  for (int language = 0; language < LANGUAGE_COUNT; language++) {
    char deal[64];
    snprintf(deal, sizeof deal, "%s", get_fixed_text_of(0, language));
    for (char* p = deal; *p; p++) *p = (char)toupper((unsigned char)*p);
    if (strcmp(word, deal) == 0) return true;
  }
  return false;
}

// Writes the log of one result as D1 or D2 lines. Text held with the result wins; otherwise the
// lines are copied from the log file the result refers to. If neither can be had, nothing is
// written, which the reader accepts.
void write_deal_log(FILE* f, int which, const MatchResult& r, const MatchTable* m) {
  if (r.deal_log) {
    const char* p = r.deal_log;
    while (*p) {
      int n = 0;
      while (p[n] && p[n] != '\n' && n < DEAL_LOG_PART) n++;
      fprintf(f, "D%d %.*s\n", which, n, p);
      p += n;
      // Steps over a real line end only. After a cut at DEAL_LOG_PART the rest goes on under a new
      // prefix: 1200 characters become pieces of 500, 500 and 200, which are read back as three
      // lines.
      if (*p == '\n') p++;
    }
    return;
  }
  // log_file counts from 1 and 0 stands for no file, hence the - 1 for the index.
  if (r.log_file < 1 || r.log_file > MATCH_LOG_FILES || !m->log_files[r.log_file - 1]) return;
  FILE* log;
  if (!open_file(&log, m->log_files[r.log_file - 1], "r", false)) return;
  char line[FILE_LINE];
  int number = 0, written = 0;
  while (written < DEAL_LOG_LINES && fgets(line, sizeof line, log)) {
    number++;
    // Lines are counted from 1, and copying starts with line log_line itself.
    if (number < r.log_line) continue;
    // The first copied line may be this board's own heading, so a heading ends the copy only after
    // something was written.
    if (written > 0 && is_board_start(line)) break;
    size_t n = strlen(line);
    // The last line of a file may lack its line end; one is added so that the next tag starts on a
    // new line.
    fprintf(f, "D%d %s%s", which, line, n && line[n - 1] == '\n' ? "" : "\n");
    written++;
  }
  fclose(log);
}

// Writes the rubber in the fixed order that read_rubber demands: RS, RC, one RH per row, three RG,
// then the RA and RB entries. A missing rubber is written as an empty one, so the sheet stays
// readable.
void write_rubber(FILE* f, const ScoreTable* t) {
  static const RubberTable empty = RubberTable();
  const RubberTable* r = t->rubber ? t->rubber : &empty;
  fprintf(f, "RS %ld %ld %d %d\n", (long)t->rubber_total_ns, (long)t->rubber_total_ew,
          r->total[0], r->total[1]);
  fprintf(f, "RC %d %d %d  %d %d\n", r->rc_number, r->row_count, r->finished, r->game_won[0],
          r->game_won[1]);
  for (int j = 0; j < r->row_count; j++) {
    const RubberRow& row = r->rows[j];
    fprintf(f, "RH %d  %d %d  %d %d  %d %d\n", j, row.above_count[0], row.above_count[1],
            row.below_count[0], row.below_count[1], row.game_mark[0], row.game_mark[1]);
  }
  for (int g = 0; g < 3; g++)
    fprintf(f, "RG %d  %d %d  %d\n", g, r->game_start[0][g], r->game_start[1][g],
            r->game_collapsed[g]);
  for (int i = 0; i < RUBBER_ABOVE_MAX; i++) {
    const ScoreEntry& a = r->above[0][i];
    const ScoreEntry& b = r->above[1][i];
    // An index is skipped when neither side has points there. The line carries its index, so gaps
    // are restored on reading; a text without points is not kept.
    if (a.points || b.points)
      fprintf(f, "RA %d  %d \"%s\"  %d \"%s\"\n", i, a.points, a.text ? a.text : "", b.points,
              b.text ? b.text : "");
  }
  for (int i = 0; i < RUBBER_BELOW_MAX; i++) {
    const ScoreEntry& a = r->below[0][i];
    const ScoreEntry& b = r->below[1][i];
    if (a.points || b.points)
      fprintf(f, "RB %d  %d \"%s\"  %d \"%s\"\n", i, a.points, a.text ? a.text : "", b.points,
              b.text ? b.text : "");
  }
}

// Writes the match header lines, then each board with its logs and pair results. Without a match
// table an empty one is written. ME numbers must run from 0 without gaps, since the reader
// compares them with its own count.
void write_match(FILE* f) {
  static const MatchTable empty = MatchTable();
  const MatchTable* m = get_match_table();
  if (!m) m = &empty;
  long sums[2] = {0, 0};
  for (int b = 0; b < m->board_count; b++) {
    for (int i = 0; i < 2; i++) {
      // A result without a contract has not been played, so its points stay out of the sums.
      if (m->boards[b].result[i].contract) sums[i] += m->boards[b].result[i].points_ns;
    }
  }
  fprintf(f, "MC %d %d\n", count_boards_first_result(), count_boards_second_result());
  fprintf(f, "MS %c\n", get_match_state_letter(m->status));
  fprintf(f, "MU %d %d\n", m->result_counter, m->window_board);
  // These sums serve scorefile_info, which shows them without reading the boards. read_match
  // passes over the line.
  fprintf(f, "MP %ld %ld\n", sums[0], sums[1]);
  if (m->pi_text) fprintf(f, "PI %s\n", m->pi_text);
  if (m->po_text) fprintf(f, "PO %s\n", m->po_text);
  for (int seat = 0; seat < 4; seat++) {
    for (int table = 1; table <= 2; table++) {
      const char* name = m->names[table - 1][seat];
      if (name) fprintf(f, "PN %d %d %s\n", table, seat, name);
    }
  }
  // every board, also one without a first result
  for (int n = 0; n < m->board_count; n++) {
    const MatchBoard& board = m->boards[n];
    char report[4096];
    fprintf(f, "ME %d\n", n);
    // The report has to supply the lines from DI on, which read_board expects straight after ME.
    fputs(format_board_report(report, sizeof report, &board), f);
    for (int i = 0; i < 2; i++) write_deal_log(f, i + 1, board.result[i], m);
    // The PE number is only informative: the reader appends pair results in file order without
    // looking at it.
    int index = 0;
    for (const PairResult* p = board.pairs; p; p = p->next, index++) {
      fprintf(f, "PE %d\n", index);
      fprintf(f, "PL ");
      for (int seat = 0; seat < 4; seat++)
        fprintf(f, "%c \"%s\" ", lang_seat_letter(seat), p->names[seat] ? p->names[seat] : "");
      fprintf(f, "\nCT \"%s\"\n", p->contract ? p->contract : "");
      fprintf(f, "PR %d\n", p->score);
    }
  }
}

// --- line reader ---

struct SheetReader {
  // Borrowed from the caller, who opens and closes it.
  FILE* file;
  const char* path;
  int line_number;
  // 1 when the current line is to be delivered again by the next read.
  int push_back;
  // Once set it stays set until start_reader, so a sheet counts as failed even if reading goes on
  // after the error.
  bool error;
  char line[SHEET_LINE];
  // The first two characters of the line; empty at the end of the file.
  char tag[3];
  // Where the next token starts. It points into line and moves on as tokens are taken.
  const char* pos;
};

// One reader for the whole file, used by retrieve_scoretab and scorefile_info alike, so the two
// must not be nested.
SheetReader reader;

void start_reader(FILE* file, const char* path) {
  // Starting from a fresh reader also clears the error, the line count and any line pushed back by
  // an earlier run.
  reader = SheetReader();
  reader.file = file;
  reader.path = path ? path : "";
}

// Delivers the next line with content and sets tag and pos. Blank lines and lines starting with
// '#' or '.' are passed over, which is how the title and version lines of a sheet are ignored.
bool read_score_sheet_line() {
  if (reader.push_back > 0) {
    reader.push_back--;
    // Back to the start of the data, whatever tokens were already taken from the line. A
    // pushed-back end of file has an empty tag and answers false again.
    reader.pos = strlen(reader.line) > 3 ? reader.line + 3 : reader.line + strlen(reader.line);
    return reader.tag[0] != 0;
  }
  while (reader.file && fgets(reader.line, sizeof reader.line, reader.file)) {
    reader.line_number++;
    size_t n = strlen(reader.line);
    // A full buffer without a line end means that the line was longer. The rest is read away, or
    // it would pass for a line with a tag of its own.
    if (n == sizeof reader.line - 1 && reader.line[n - 1] != '\n') {
      int c;
      while ((c = fgetc(reader.file)) != EOF && c != '\n') {
      }
    }
    char first = reader.line[0];
    if (first == '\n' || first == '\r' || first == '#' || first == '.') continue;
    // First the newline, then a carriage return, so sheets with either kind of line end read the
    // same.
    if (n && reader.line[n - 1] == '\n') reader.line[--n] = 0;
    if (n && reader.line[n - 1] == '\r') reader.line[--n] = 0;
    reader.tag[0] = reader.line[0];
    reader.tag[1] = n > 1 ? reader.line[1] : 0;
    reader.tag[2] = 0;
    // The data begins after the two-letter tag and one separator: "MS N" leaves pos at "N". A line
    // of three characters or fewer has no data.
    reader.pos = n > 3 ? reader.line + 3 : reader.line + n;
    return true;
  }
  reader.tag[0] = 0;
  reader.line[0] = 0;
  reader.pos = reader.line;
  return false;
}

// The line itself stays in the buffer, so only the most recent one can be given back. Optional
// lines rely on this: they are read, tested and returned if the tag differs.
void push_back_line() { reader.push_back = 1; }

bool is_tag(const char* tag) { return strcmp(reader.tag, tag) == 0; }

void sheet_error(const char* text) {
  log_message(LOG_SYSERR, "- scoretab: error in file %s line %d: %s\n", reader.path,
              reader.line_number, text);
  reader.error = true;
}

// The next token: a word, or a text in double quotes (quotes removed).
bool next_token(char* out, int size) {
  const char* p = reader.pos;
  while (*p == ' ' || *p == '\t') p++;
  if (!*p) {
    reader.pos = p;
    return false;
  }
  const char* start = p;
  const char* end;
  if (*p == '"') {
    start = p + 1;
    end = strchr(start, '"');
    // Without a closing quote the text runs to the end of the line.
    if (!end) end = start + strlen(start);
    reader.pos = *end ? end + 1 : end;
  } else {
    end = p;
    while (*end && *end != ' ' && *end != '\t') end++;
    reader.pos = end;
  }
  int n = (int)(end - start);
  // A token too long for out is cut, but pos has already moved past the whole of it, so the next
  // token is not affected.
  if (n >= size) n = size - 1;
  memcpy(out, start, n);
  out[n] = 0;
  return true;
}

// The next token as a number within low..high.
bool next_number(long* value, long low, long high) {
  char token[32];
  if (!next_token(token, sizeof token)) return false;
  char* end;
  long v = strtol(token, &end, 10);
  // The whole token must be a number: "12x" is refused, not read as 12.
  if (end == token || *end) return false;
  // The value is stored only when within range. The token is used up even on failure, so a second
  // try would read the next one.
  if (v < low || v > high) return false;
  *value = v;
  return true;
}

// Stops at the first bad number; the values before it have already been overwritten.
bool next_numbers(long* values, int count, long low, long high) {
  for (int i = 0; i < count; i++) {
    if (!next_number(&values[i], low, high)) return false;
  }
  return true;
}

// Points into the reader's line buffer, so the text must be used or stored before the next line is
// read.
const char* rest_of_line() { return reader.pos; }

// --- reader ---

bool is_convention_line(const char* line) {
  static const char* const keys[] = {"conv", "convention", "engine", "strength"};
  while (*line == ' ' || *line == '\t') line++;
  int n = 0;
  while (line[n] && line[n] != '.' && line[n] != ' ' && line[n] != '\t') n++;
  for (const char* key : keys) {
    if ((int)strlen(key) == n && strncmp(line, key, n) == 0) return true;
  }
  return false;
}

// Only convention and strength lines of a sheet are applied: a sheet from
// another user must not change paths or other settings.
void apply_sheet_config(const char* text) {
  // Each part ends in a newline instead of its ';'. A last part without ';' makes the copy one
  // longer than the text, so with the closing zero two extra bytes are needed.
  char* copy = (char*)mem_alloc(strlen(text) + 2, "SCOREFILE-CG");
  char* out = copy;
  const char* p = text;
  while (*p) {
    const char* end = strchr(p, ';');
    size_t n = end ? (size_t)(end - p) : strlen(p);
    if (is_convention_line(p)) {
      memcpy(out, p, n);
      out += n;
      *out++ = '\n';
    } else if (n) {
      // A refused part is logged and dropped, while the parts after it are still examined.
      log_message(LOG_SYSERR, "- scoretab: configuration line refused: %.*s\n", (int)n, p);
    }
    p += n;
    if (*p == ';') p++;
  }
  *out = 0;
  if (*copy) apply_config_text(copy);
  mem_free(copy);
}

// A game log of this program: "log-" and a number with the extension bdl
// or cdl, in a folder path without "..".
bool is_game_log_path(const char* path) {
  if (strstr(path, "..")) return false;
  const char* name = path;
  for (const char* p = path; *p; p++) {
    if (*p == '/' || *p == '\\') name = p + 1;
  }
  size_t n = strlen(name);
  // The shortest name has 9 characters: "log-", one digit and a four-character extension. In
  // "log-12.bdl" n is 10, so positions 4 and 5 are tested for digits.
  if (n < 9 || tolower((unsigned char)name[0]) != 'l' || tolower((unsigned char)name[1]) != 'o' ||
      tolower((unsigned char)name[2]) != 'g' || name[3] != '-')
    return false;
  for (size_t i = 4; i < n - 4; i++) {
    if (!isdigit((unsigned char)name[i])) return false;
  }
  const char* ext = name + n - 4;
  return compare_nocase(ext, ".bdl") == 0 || compare_nocase(ext, ".cdl") == 0;
}

// Reads one contract line into out. An empty text is valid and gives null, the mark for a result
// not yet played; a missing line or a malformed contract is an error.
bool read_contract_line(const char* tag, const char* expected, const char** out) {
  if (!read_score_sheet_line() || !is_tag(tag)) {
    sheet_error(expected);
    return false;
  }
  char text[SHEET_LINE];
  if (!next_token(text, sizeof text)) text[0] = 0;
  if (!text[0]) {
    *out = nullptr;
    return true;
  }
  int numbers[5];
  // The parsed numbers are not needed: parsing only proves the text well formed, and the text
  // itself is stored.
  if (!parse_contract_result(numbers, text)) {
    char message[64];
    snprintf(message, sizeof message, "m-e: %s out of range", tag);
    sheet_error(message);
    return false;
  }
  *out = store_score_text(text);
  return true;
}

// Reads a line that must come next and hold two numbers, the first for the first result and the
// second for the second.
bool read_pair_line(const char* tag, const char* expected, long* values, long low, long high) {
  if (!read_score_sheet_line() || !is_tag(tag)) {
    sheet_error(expected);
    return false;
  }
  if (!next_numbers(values, 2, low, high)) {
    char message[64];
    snprintf(message, sizeof message, "m-e: %s out of range", tag);
    sheet_error(message);
    return false;
  }
  return true;
}

// Appends the line to a deal log text held in buffer.
void append_deal_log(char* buffer, int* length, const char* line) {
  int n = (int)strlen(line);
  // Room is needed for the line, its newline and the closing zero. A line that does not fit is
  // left out whole; a shorter one after it may still be taken.
  if (*length + n + 1 >= DEAL_LOG_MAX) return;
  memcpy(buffer + *length, line, n);
  *length += n;
  buffer[(*length)++] = '\n';
  buffer[*length] = 0;
}

// Reads the PL, CT and PR lines after a PE line. The entry joins the board's list only when all
// three are good, so a failure leaves the list as it was.
bool read_pair_result(MatchBoard* board) {
  int listed = 0;
  // The limit is checked before anything is allocated, by counting the list as it stands.
  for (const PairResult* p = board->pairs; p; p = p->next) listed++;
  if (listed >= MATCH_PAIRS_PER_BOARD) {
    sheet_error("p-e: too many pair results");
    return false;
  }
  PairResult* node = (PairResult*)alloc_score_text(sizeof(PairResult));
  if (!read_score_sheet_line() || !is_tag("PL")) {
    sheet_error("p-e: PL expected");
    return false;
  }
  for (int seat = 0; seat < 4; seat++) {
    char letter[8], name[SHEET_LINE];
    // The four seats must come in seat order, each as a single letter followed by a name. The
    // letters are those of the file language, which the caller has switched on.
    if (!next_token(letter, sizeof letter) || letter[1] ||
        lang_seat_letter_to_index(letter[0]) != seat || !next_token(name, sizeof name)) {
      sheet_error("p-e: pl not expected");
      return false;
    }
    node->names[seat] = store_score_text(name);
  }
  if (!read_score_sheet_line() || !is_tag("CT")) {
    sheet_error("p-e: CT expected");
    return false;
  }
  char text[SHEET_LINE];
  if (!next_token(text, sizeof text)) text[0] = 0;
  node->contract = store_score_text(text);
  long score;
  if (!read_score_sheet_line() || !is_tag("PR")) {
    sheet_error("p-e: PR expected");
    return false;
  }
  if (!next_number(&score, -MAX_SCORE, MAX_SCORE)) {
    sheet_error("p-e: PR out of range");
    return false;
  }
  node->score = (int16_t)score;
  // Appended at the end, so the list keeps the order of the file and a rewritten sheet lists the
  // pairs alike.
  PairResult** at = &board->pairs;
  while (*at) at = &(*at)->next;
  *at = node;
  return true;
}

// Reads the lines after ME in fixed order: DI, DD, C1, C2, RE, IM, CN and NC must be there, while
// FR, the log lines and pair results may be missing. On failure the board keeps what was read so
// far.
bool read_board(MatchBoard* board) {
  *board = MatchBoard();
  char text[SHEET_LINE];
  if (!read_score_sheet_line() || !is_tag("DI")) {
    sheet_error("m-e: DI expected");
    return false;
  }
  if (!next_token(text, sizeof text)) text[0] = 0;
  board->key = store_score_text(text);
  if (!read_score_sheet_line() || !is_tag("DD")) {
    sheet_error("m-e: DD expected");
    return false;
  }
  if (!next_token(text, sizeof text)) text[0] = 0;
  board->deal_text = text[0] ? store_score_text(text) : nullptr;
  if (!read_contract_line("C1", "m-e: C1 expected", &board->result[0].contract)) return false;
  if (!read_contract_line("C2", "m-e: C2 expected", &board->result[1].contract)) return false;
  long v[4];
  if (!read_pair_line("RE", "m-e: RE expected", v, -MAX_SCORE, MAX_SCORE)) return false;
  board->result[0].score = (int16_t)v[0];
  board->result[1].score = (int16_t)v[1];
  if (!read_pair_line("IM", "m-e: IM expected", v, -2 * MATCH_RESULTS_MAX, 2 * MATCH_RESULTS_MAX))
    return false;
  board->result[0].points_ns = (int16_t)v[0];
  board->result[1].points_ns = (int16_t)v[1];
  if (!read_pair_line("CN", "m-e: CN expected", v, 0, MATCH_RESULTS_MAX)) return false;
  board->result[0].number = (int16_t)v[0];
  board->result[1].number = (int16_t)v[1];
  if (!read_pair_line("NC", "m-e: NC expected", v, 0, 2 * MATCH_RESULTS_MAX)) return false;
  board->result[0].compared = (int16_t)v[0];
  board->result[1].compared = (int16_t)v[1];
  // Optional line with log file and line number for both results. Any other line, or the end of
  // the file, is given back.
  if (read_score_sheet_line() && is_tag("FR")) {
    if (!next_number(&v[0], 0, MATCH_LOG_FILES) || !next_number(&v[1], 0, 32767) ||
        !next_number(&v[2], 0, MATCH_LOG_FILES) || !next_number(&v[3], 0, 32767)) {
      sheet_error("m-e: FR out of range");
      return false;
    }
    board->result[0].log_file = (int16_t)v[0];
    board->result[0].log_line = (int16_t)v[1];
    board->result[1].log_file = (int16_t)v[2];
    board->result[1].log_line = (int16_t)v[3];
  } else {
    push_back_line();
  }
  char* log_text = (char*)mem_alloc(DEAL_LOG_MAX, "SCOREFILE-LOG");
  for (int i = 0; i < 2; i++) {
    const char* tag = i == 0 ? "D1" : "D2";
    int length = 0;
    log_text[0] = 0;
    bool any = false;
    // The loop ends by reading one line too many, which is pushed back for the next tag. D1 lines
    // must therefore come before D2 lines.
    while (read_score_sheet_line() && is_tag(tag)) {
      append_deal_log(log_text, &length, rest_of_line());
      any = true;
    }
    push_back_line();
    if (any) board->result[i].deal_log = store_score_text(log_text);
  }
  mem_free(log_text);
  while (read_score_sheet_line() && is_tag("PE")) {
    if (!read_pair_result(board)) return false;
  }
  push_back_line();
  return true;
}

// Reads the match header, whose lines after MC may come in any order, then the boards. A bad board
// does not stop the reading, but the answer is false once any error was reported.
bool read_match(const char* deal_source) {
  MatchTable* m = make_match_table();
  m->deal_source = deal_source;
  long v[2];
  if (!read_score_sheet_line() || !is_tag("MC")) {
    sheet_error("m-s: MC expected");
    return false;
  }
  // The number is only checked for range. Boards are counted as their ME lines arrive.
  if (!next_number(&v[0], 0, MATCH_BOARDS)) {
    sheet_error("m-s: MC out of range");
    return false;
  }
  while (read_score_sheet_line()) {
    if (is_tag("MS")) {
      char letter[8] = "";
      next_token(letter, sizeof letter);
      m->status = parse_match_state_letter(letter[0]);
    } else if (is_tag("MU")) {
      if (!next_number(&v[0], 0, MATCH_RESULTS_MAX) || !next_number(&v[1], 0, MATCH_BOARDS)) {
        sheet_error("m-s: MU out of range");
        return false;
      }
      m->result_counter = (int)v[0];
      m->window_board = (int)v[1];
    } else if (is_tag("MP")) {
    } else if (is_tag("FN")) {
      // the writer copies lines of these files into sheets that are passed
      // on: only this program's game logs are taken
      if (is_game_log_path(rest_of_line())) {
        // The file is entered through a throwaway result; the boards name their log files by
        // number in their own FR lines.
        MatchResult dummy = MatchResult();
        store_log_file_ref(&dummy, rest_of_line());
      } else {
        log_message(LOG_SYSERR, "- scoretab: log file refused: %s\n", rest_of_line());
      }
    } else if (is_tag("PI")) {
      m->pi_text = store_score_text(rest_of_line());
    } else if (is_tag("PO")) {
      m->po_text = store_score_text(rest_of_line());
    } else if (is_tag("PN")) {
      // a table other than 1 or 2 or a seat outside 0..3 skips the line
      if (next_number(&v[0], 1, 2) && next_number(&v[1], 0, 3)) {
        const char* name = rest_of_line();
        while (*name == ' ') name++;
        if (*name) m->names[v[0] - 1][v[1]] = store_score_text(name);
      }
    } else {
      // The first unknown tag ends the header and is given back; the board loop then insists that
      // it is ME.
      push_back_line();
      break;
    }
  }
  bool stopped = false;
  while (!stopped && read_score_sheet_line()) {
    if (!is_tag("ME")) {
      sheet_error("ME expected");
      break;
    }
    long n;
    // Boards must be numbered 0, 1, 2 and so on. The range check also keeps board_count within the
    // array before the next entry is taken.
    if (!next_number(&n, 0, MATCH_BOARDS - 1) || n != m->board_count) {
      sheet_error("ME nr unexpected");
      break;
    }
    MatchBoard* board = &m->boards[m->board_count++];
    if (!read_board(board)) {
      // go on with the next board
      while (read_score_sheet_line() && !is_tag("ME")) {
      }
      if (reader.tag[0]) push_back_line();
    }
    calc_result_match_points(board);
  }
  return !reader.error;
}

// Reads one RA or RB line with its index and then points and text for each side. Both sides are
// parsed before either is stored, so a bad line changes no entry.
bool read_entry_line(RubberTable* r, bool above) {
  long index, points[2];
  char texts[2][SHEET_LINE];
  int capacity = above ? RUBBER_ABOVE_MAX : RUBBER_BELOW_MAX;
  if (!next_number(&index, 0, capacity - 1)) {
    sheet_error(above ? "r: RA nr unexpected" : "r: RB nr unexpected");
    return false;
  }
  for (int s = 0; s < 2; s++) {
    if (!next_number(&points[s], 0, 32767)) {
      sheet_error(above ? "r: RA out of range" : "r: RB out of range");
      return false;
    }
    // A missing text is no error and ends up as null, like an empty one.
    if (!next_token(texts[s], sizeof texts[s])) texts[s][0] = 0;
  }
  for (int s = 0; s < 2; s++) {
    ScoreEntry& e = above ? r->above[s][index] : r->below[s][index];
    e.points = (int16_t)points[s];
    e.text = texts[s][0] ? store_score_text(texts[s]) : nullptr;
  }
  return true;
}

// Reads the lines in the order in which write_rubber puts them. The first deviation ends the
// reading with false, and retrieve_scoretab then clears the half-filled table.
bool read_rubber(const char* deal_source) {
  RubberTable* r = make_rubber_table();
  r->deal_ref = deal_source;
  long v[6];
  if (!read_score_sheet_line() || !is_tag("RS")) {
    sheet_error("r: RS expected");
    return false;
  }
  // All four totals must be valid, but only the first two, the earlier rubbers, are stored here.
  if (!next_numbers(v, 4, -100000000L, 100000000L)) {
    sheet_error("r: RS out of range");
    return false;
  }
  set_rubber_totals((int)v[0], (int)v[1]);
  if (!read_score_sheet_line() || !is_tag("RC")) {
    sheet_error("r: RC expected");
    return false;
  }
  // The row count is limited before it is used as the bound of the loop below, which writes into
  // rows.
  if (!next_number(&v[0], -1000000000L, 1000000000L) ||
      !next_number(&v[1], 0, RUBBER_ROWS_MAX) || !next_numbers(&v[2], 3, 0, 1)) {
    sheet_error("r: RC out of range");
    return false;
  }
  r->rc_number = (int)v[0];
  r->row_count = (int)v[1];
  r->finished = v[2] == 1;
  r->game_won[0] = v[3] == 1;
  r->game_won[1] = v[4] == 1;
  for (int j = 0; j < r->row_count; j++) {
    if (!read_score_sheet_line() || !is_tag("RH")) {
      sheet_error("r: RH expected");
      return false;
    }
    long nr;
    // Rows must be listed in order from 0, so nr only confirms the position.
    if (!next_number(&nr, 0, RUBBER_ROWS_MAX - 1) || nr != j) {
      sheet_error("r: RH nr unexpected");
      return false;
    }
    if (!next_numbers(v, 2, 0, RUBBER_ABOVE_MAX) || !next_numbers(v + 2, 2, 0, RUBBER_BELOW_MAX) ||
        !next_numbers(v + 4, 2, 0, 1)) {
      sheet_error("r: RH out of range");
      return false;
    }
    RubberRow& row = r->rows[j];
    // the counts are cumulative: a row never has fewer entries than the one before
    for (int s = 0; s < 2 && j > 0; s++) {
      if (v[s] < r->rows[j - 1].above_count[s] || v[2 + s] < r->rows[j - 1].below_count[s]) {
        sheet_error("r: RH out of range");
        return false;
      }
    }
    for (int s = 0; s < 2; s++) {
      row.above_count[s] = (int16_t)v[s];
      row.below_count[s] = (int16_t)v[2 + s];
      row.game_mark[s] = (int16_t)v[4 + s];
    }
  }
  for (int g = 0; g < 3; g++) {
    // Three RG lines are always required, matching the writer, even if fewer games were played.
    if (!read_score_sheet_line() || !is_tag("RG")) {
      sheet_error("r: RG expected");
      return false;
    }
    long nr;
    if (!next_number(&nr, 0, 2) || nr != g) {
      sheet_error("r: RG nr unexpected");
      return false;
    }
    if (!next_numbers(v, 2, 0, RUBBER_BELOW_MAX) || !next_number(&v[2], 0, 1)) {
      sheet_error("r: RG out of range");
      return false;
    }
    r->game_start[0][g] = (int16_t)v[0];
    r->game_start[1][g] = (int16_t)v[1];
    r->game_collapsed[g] = (int16_t)v[2];
  }
  // The bound is tested before reading, so after a full set of entries no further line is taken
  // and lost to the RB loop.
  for (int i = 0; i < RUBBER_ABOVE_MAX && read_score_sheet_line(); i++) {
    if (!is_tag("RA")) {
      push_back_line();
      break;
    }
    if (!read_entry_line(r, true)) return false;
  }
  for (int i = 0; i < RUBBER_BELOW_MAX && read_score_sheet_line(); i++) {
    if (!is_tag("RB")) {
      push_back_line();
      break;
    }
    if (!read_entry_line(r, false)) return false;
  }
  // Has to wait until rows, games and entries are all loaded.
  update_rubber_points();
  return true;
}

// The file name without folder and extension.
void set_sheet_name_from_path(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; p++) {
    if (*p == '/' || *p == '\\') base = p + 1;
  }
  // Only the last dot starts the extension: "x/cup.v2.zss" gives "cup.v2".
  const char* dot = strrchr(base, '.');
  int n = dot ? (int)(dot - base) : (int)strlen(base);
  // A name that would not fit in the 80 bytes below with its closing zero is not set at all, and
  // the previous sheet name stays.
  if (n >= 79) return;
  char name[80];
  memcpy(name, base, n);
  name[n] = 0;
  set_score_sheet_name(name);
}

// Reads the common start of a sheet, SM and then the optional DS and CG lines, and hands over to
// the reader for its scoring kind. Nothing is changed until SM has given a valid kind.
bool read_sheet(const char* path, bool apply_deal_source, int mode) {
  if (!read_score_sheet_line()) {
    sheet_error("empty");
    return false;
  }
  if (!is_tag("SM")) {
    sheet_error("no start");
    return false;
  }
  char letter[8] = "";
  next_token(letter, sizeof letter);
  int kind = parse_scoring_letter(letter[0], false);
  if (kind < 0 || kind > 2) {
    sheet_error("inv scoring");
    return false;
  }
  set_score_load_mode(mode);
  set_scoring_kind(kind, 'P');
  // Setting the kind can be turned down, so it is read back before the tables are cleared.
  if (get_scoring_kind() != kind) {
    sheet_error("inv scoring");
    return false;
  }
  clear_score_tables();
  if (!read_score_sheet_line()) {
    sheet_error("data missing");
    return false;
  }
  set_sheet_name_from_path(path);
  const char* deal_source = nullptr;
  if (is_tag("DS")) {
    const char* text = rest_of_line();
    // Stored, because the tables keep the pointer while the line buffer is soon overwritten.
    deal_source = *text ? store_score_text(text) : nullptr;
    if (apply_deal_source) set_default_next_deal(text, 1, 0);
  } else {
    push_back_line();
  }
  if (read_score_sheet_line()) {
    if (is_tag("CG")) {
      // Only mode 1 takes over the configuration; in other modes the line is read and dropped.
      if (mode == 1) apply_sheet_config(rest_of_line());
    } else {
      push_back_line();
    }
  }
  if (kind == SCORING_RUBBER) return read_rubber(deal_source);
  return read_match(deal_source);
}

void zero_info(ScoreFileInfo* info) { *info = ScoreFileInfo(); }

// 80 is the size of the info texts; longer ones are cut.
void copy_info_text(char* out, const char* text) { snprintf(out, 80, "%s", text ? text : ""); }

// The word for "me" in the user's language.
const char* me_word() {
  switch (get_language()) {
    case LANG_GERMAN: return "ich";
    case LANG_FRENCH: return "moi";
    case LANG_ITALIAN: return "io";
    default: return "me";
  }
}

const char* participant_text(const char* text) {
  // The user's own name is shown as "me", but only on an exact match with the configured full
  // name.
  const char* me = get_exchange_fullname();
  return me && *me && strcmp(me, text) == 0 ? me_word() : text;
}

// Reads the whole file; null when it cannot be read.
char* read_whole_file(const char* path, long* length) {
  FILE* f;
  if (!open_file(&f, path, "rb", false)) return nullptr;
  long size = get_open_file_size(f);
  // The spare bytes take in a file that grew after its size was asked. One byte stays free for the
  // closing zero, as at most size + 1023 are read. The caller frees the data with mem_free.
  char* data = (char*)mem_alloc(size + 1024, "SCOREFILE-UPD");
  *length = (long)fread(data, 1, size + 1023, f);
  data[*length] = 0;
  fclose(f);
  return data;
}

}  // namespace

// Builds the path in the folder for kind, creating the folders as needed. Any kind other than 0 to
// 2 uses the first folder. The answer is the length before an extension is added.
int make_score_sheet_path(char* out, int kind, const char* name) {
  static const char* const folders[3] = {"LOCAL-MATCHES", "EXPORTED-MATCHES", "IMPORTED-MATCHES"};
  if (kind < 0 || kind > 2) kind = 0;
  std::string folder = std::string(get_install_dir()) + "/DATA";
  make_dirs(folder.c_str());
  folder += std::string("/") + folders[kind];
  make_dirs(folder.c_str());
  // only the file name of the given name is used: it cannot leave the folder
  const char* base = name ? name : "";
  for (const char* p = base; *p; p++) {
    if (*p == '/' || *p == '\\') base = p + 1;
  }
  // Five bytes are kept back for ".zss" and the closing zero, so out must hold PATH_MAX_LEN bytes.
  std::string path = (folder + "/" + base).substr(0, PATH_MAX_LEN - 5);
  int length = (int)path.size();
  // A dot four places from the end counts as an extension of its own and is kept.
  if (length < 4 || path[length - 4] != '.') path += ".zss";
  memcpy(out, path.c_str(), path.size() + 1);
  return length;
}

void write_score_sheet(FILE* f) {
  const ScoreTable* t = get_score_table();
  // Letters are written in the file language, the same one the readers switch on, so a sheet does
  // not depend on the user's language. end_file_language must follow on every path.
  begin_file_language();
  fprintf(f, "# %s score sheet\n\n", PRODUCT_NAME);
  fprintf(f, ".version = %s\n", PROGRAM_VERSION);
  fprintf(f, "SM %c\n", get_scoring_name_padded(t->kind, false)[0]);
  fprintf(f, "DS %s\n", get_score_deal_source());
  char* config = (char*)mem_alloc(CONFIG_TEXT_MAX, "SCOREFILE-CG");
  build_conv_config_text(config, CONFIG_TEXT_MAX, true);
  // The configuration has many lines but the sheet allows it one, so line ends become ';'.
  // apply_sheet_config splits it there again.
  replace_char(config, '\n', ';');
  fprintf(f, "CG %s\n", config);
  mem_free(config);
  if (t->kind == SCORING_RUBBER)
    write_rubber(f, t);
  else
    write_match(f);
  end_file_language();
}

bool save_score_sheet(const char* path) {
  char* data = nullptr;
  size_t length = 0;
  // The sheet is built in memory first, so a failure while it is being made cannot damage an
  // existing file.
  FILE* f = open_memstream(&data, &length);
  if (!f) return false;
  write_score_sheet(f);
  // data and length are final only once the stream is closed, so this must come before the write.
  fclose(f);
  bool ok = write_file_atomic(path, data, length);
  // The buffer of open_memstream comes from malloc and so takes free, not mem_free.
  free(data);
  if (!ok) log_message(LOG_SYSERR, "- cannot write score sheet %s\n", path);
  return ok;
}

// Loads an open sheet into the score tables; closing the file is left to the caller. Mode 2 fills
// the second table, and the main table is selected again on success and failure alike.
bool retrieve_scoretab(FILE* file, const char* path, bool apply_deal_source, int mode) {
  log_message(LOG_DEBUG, "- retrieve_scoretab %s\n", path ? path : "");
  // a sheet to compare goes to the second table and never touches the main one
  if (mode == 2) select_second_score_table();
  begin_file_language();
  start_reader(file, path);
  bool ok = read_sheet(reader.path, apply_deal_source, mode) && !reader.error;
  end_file_language();
  if (!ok) {
    // A failed read may have left a partly filled table. It is cleared while the table being
    // loaded is still the selected one.
    clear_score_tables();
  } else if (get_scoring_kind() == SCORING_RUBBER) {
    set_vulnerability(get_rubber_vulnerability());
  }
  select_main_score_table();
  return ok;
}

// Reads just the summary lines of a sheet and leaves the score tables alone. Summary lines with
// bad numbers are passed over, so their fields stay zero; only a missing or invalid start makes
// the answer false.
bool scorefile_info(const char* path, ScoreFileInfo* info) {
  log_message(LOG_DEBUG, "- scorefile_info %s\n", path);
  zero_info(info);
  FILE* f;
  if (!open_file(&f, path, "r", false)) return false;
  begin_file_language();
  start_reader(f, path);
  long v[4];
  if (!read_score_sheet_line()) {
    sheet_error("empty");
  } else if (!is_tag("SM")) {
    sheet_error("no start");
  } else {
    char letter[8] = "";
    next_token(letter, sizeof letter);
    info->kind = parse_scoring_letter(letter[0], false);
    if (info->kind < 0 || info->kind > 2) sheet_error("inv scoring");
  }
  while (!reader.error && read_score_sheet_line()) {
    if (info->kind == SCORING_RUBBER) {
      if (is_tag("RS") && next_numbers(v, 4, -100000000L, 100000000L)) {
        info->earlier_ns = (int)v[0];
        info->earlier_ew = (int)v[1];
        info->current_ns = (int)v[2];
        // The first number of RC is not wanted here. It is read without limits and then
        // overwritten by the row count.
        info->current_ew = (int)v[3];
      } else if (is_tag("RC") && next_number(&v[0], LONG_MIN, LONG_MAX) &&
                 next_number(&v[0], 0, RUBBER_ROWS_MAX) && next_numbers(v + 1, 3, 0, 1)) {
        info->row_count = (int)v[0];
        info->finished = v[1] == 1;
        info->game_won_ns = v[2] == 1;
        info->game_won_ew = v[3] == 1;
      }
    } else {
      // The summary of a match is complete before its first board, so the rest of the file need
      // not be read.
      if (is_tag("ME")) break;
      if (is_tag("MC") && next_numbers(v, 2, 0, MATCH_BOARDS)) {
        info->boards_first = (int)v[0];
        info->boards_second = (int)v[1];
      } else if (is_tag("MS")) {
        char letter[8] = "";
        next_token(letter, sizeof letter);
        info->status = parse_match_state_letter(letter[0]);
      } else if (is_tag("MP") && next_numbers(v, 2, -100000000L, 100000000L)) {
        info->sum_first = (int)v[0];
        info->sum_second = (int)v[1];
      } else if (is_tag("PI")) {
        copy_info_text(info->pi_text, rest_of_line());
      } else if (is_tag("PO")) {
        copy_info_text(info->po_text, rest_of_line());
      }
    }
  }
  bool ok = !reader.error;
  end_file_language();
  fclose(f);
  return ok;
}

// Gives the same summary as scorefile_info, but from the tables in memory. Fields stay zero if
// there is no rubber or match table yet.
void fill_scorefile_info(ScoreFileInfo* info) {
  log_message(LOG_DEBUG, "-- fill_scorefile_info\n");
  zero_info(info);
  const ScoreTable* t = get_score_table();
  info->kind = t->kind;
  if (t->kind == SCORING_RUBBER) {
    const RubberTable* r = t->rubber;
    info->earlier_ns = t->rubber_total_ns;
    info->earlier_ew = t->rubber_total_ew;
    if (r) {
      info->row_count = r->row_count;
      info->finished = r->finished;
      info->game_won_ns = r->game_won[0];
      info->game_won_ew = r->game_won[1];
      info->current_ns = r->total[0];
      info->current_ew = r->total[1];
    }
    return;
  }
  const MatchTable* m = get_match_table();
  if (!m) return;
  info->status = m->status;
  info->boards_first = count_boards_first_result();
  info->boards_second = count_boards_second_result();
  for (int b = 0; b < m->board_count; b++) {
    // Points count only for results with a contract, as in the MP line of a written sheet.
    if (m->boards[b].result[0].contract) info->sum_first += m->boards[b].result[0].points_ns;
    if (m->boards[b].result[1].contract) info->sum_second += m->boards[b].result[1].points_ns;
  }
  if (m->pi_text) copy_info_text(info->pi_text, m->pi_text);
  if (m->po_text) copy_info_text(info->po_text, m->po_text);
}

char* format_scorefile_info(char* out, int size, const ScoreFileInfo* info) {
  int used = snprintf(out, size, " ");
  auto add = [&](const char* format, auto... args) {
    // used grows by the length wanted, not the length written. Once it reaches size every further
    // part is dropped, and the text stays cut but closed.
    if (used < size) used += snprintf(out + used, size - used, format, args...);
  };
  if (info->kind != SCORING_RUBBER) {
    add("%s", info->kind == SCORING_IMP ? "IMPs  " : "MPs  ");
    add("%s", get_match_state_name(info->status));
    add("# %d+%d  ", info->boards_first, info->boards_second);
    // The points are shown only once there is a second result to compare with.
    if (info->boards_second > 0) add("P: %ld-%ld  ", (long)info->sum_first, (long)info->sum_second);
    if (info->pi_text[0]) add("1: %s ", participant_text(info->pi_text));
    if (info->po_text[0]) add(" 2: %s", participant_text(info->po_text));
    return out;
  }
  // French puts a blank before the colon.
  const char* colon = get_language() == LANG_FRENCH ? " :" : ":";
  char word[64];
  add("%s ", get_scoring_name(SCORING_RUBBER, true));
  snprintf(word, sizeof word, "%s%s", get_fixed_text(1), colon);
  add("%s %d ", word, info->row_count);
  snprintf(word, sizeof word, "%s%s", get_fixed_text(50), colon);
  char ns[32];
  snprintf(ns, sizeof ns, "%s", get_side_name(0));
  add(" %s %s %d ", word, ns, info->current_ns);
  add("%s %d ", get_side_name(1), info->current_ew);
  snprintf(word, sizeof word, "%s%s", get_fixed_text(51), colon);
  add("%s %s %d ", word, ns, info->earlier_ns);
  add("%s %d ", get_side_name(1), info->earlier_ew);
  if (info->finished) add("- %s", get_fixed_text(38));
  return out;
}

// Changes the state letter of a sheet on disk without reading it into the tables. One character
// replaces another, so the length and all other bytes stay the same.
void update_scorefile(const char* path, int status) {
  char letter = get_match_state_letter(status);
  log_message(LOG_DEBUG, "- update_scorefile %s to %c\n", path, letter);
  long length = 0;
  char* data = read_whole_file(path, &length);
  if (!data) return;
  bool changed = false;
  for (char* line = data; *line;) {
    char* end = strchr(line, '\n');
    long n = end ? end - line : (long)strlen(line);
    if (n > 3 && strncmp(line, "MS ", 3) == 0) {
      if (line[3] != letter) {
        line[3] = letter;
        changed = true;
      }
      // Only the first MS line is looked at; the search ends there even if the letter was already
      // right.
      break;
    }
    line = end ? end + 1 : line + n;
  }
  // The file is rewritten only when the letter really changed.
  if (changed && !write_file_atomic(path, data, length))
    log_message(LOG_SYSERR, "- cannot write score sheet %s\n", path);
  mem_free(data);
}

// Copies a sheet line by line, leaving out the PO line and setting the match state to 'N'. All
// other lines pass unchanged, and both files stay open for the caller.
void copy_score_sheet_as_local(FILE* in, FILE* out) {
  char line[FILE_LINE];
  while (fgets(line, sizeof line, in)) {
    size_t n = strlen(line);
    if (n > 3 && strncmp(line, "PO ", 3) == 0) continue;
    if (n > 3 && strncmp(line, "MS ", 3) == 0) line[3] = 'N';
    fputs(line, out);
  }
}
