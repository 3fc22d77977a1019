// The deal-file reader: one keyword loop for own keyword files, their CBF
// variant, PBN files and game logs.
#include "files/deal_reader.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/deal_record.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/match_table.h"
#include "core/score.h"
#include "core/texts.h"
#include "core/types.h"
#include "files/deal_generator.h"
#include "files/game_log.h"
#include "files/lessons.h"

namespace {

// Turns the lines of a deal file, or of a text in memory, into a full_deal. read_filein_deal
// fetches a line with next_line, process_line splits it into word and value and picks the
// language, and handle_keyword passes the value to the routine for that keyword. A deal ends where
// the next deal keyword appears; that line stays in ctx->line and opens the next call, so
// consecutive deals need the same filein_context. A Reader lasts for one call, while the keyword
// table and read_mode_config are shared between contexts. A context must be initialised before its
// file is opened or its text set, because that clears both.
enum Code {
  K_DOCTYPE = 10, K_SET = 11, K_PROG = 12, K_EVENT = 13, K_SITE = 14, K_DATE = 15, K_NORTH = 16,
  K_WEST = 19, K_SCORING = 25, K_COMPETITION = 26, K_BOARD = 30, K_DEALID = 31, K_DESCRIPTION = 32,
  K_DEALER = 33, K_VULN = 34, K_RUBBER = 35, K_CARDS = 36, K_HAND = 37, K_TABLE = 40, K_PLAYERS = 41, K_BIDSYS = 42,
  K_BIDS = 50, K_CONTRACT = 51, K_DECLARER = 52, K_TRICK_PREP = 53, K_PLAY = 60, K_RESULT = 61,
  K_SCORE = 62, K_PAIR_RESULT = 65, K_REM = 70, K_NOTE = 71, K_NEXTFILE = 75, K_IF = 80, K_END_IF = 81,
  K_DASH = 210, K_IGNORED = 211
};

// The fixed words, the built-in words of the six languages and room for
// the unknown words met.
const int KEYWORD_ROWS = 200;
const int KEYWORD_SIZE = 80;

// One row of the keyword table. The word is held in upper case, since find_keyword compares
// exactly and its callers upper-case what they look up.
struct KeywordEntry {
  int code;
  char word[KEYWORD_SIZE];
};

// Several words may share a code. DEAL stands here as a board word; lookup_filein_keyword turns it
// into the cards keyword for PBN. The codes 16 to 19 must stay in the order North, East, South,
// West because handle_keyword subtracts K_NORTH to get the seat index.
const KeywordEntry kFixed[] = {
    {K_DOCTYPE, "DOCTYPE"}, {K_SET, "SET"}, {K_PROG, "PROG"}, {K_EVENT, "EVENT"}, {K_SITE, "SITE"},
    {K_DATE, "DATE"}, {16, "NORTH"}, {17, "EAST"}, {18, "SOUTH"}, {19, "WEST"}, {K_SCORING, "SCORING"},
    {K_COMPETITION, "COMPETITION"}, {K_BOARD, "BOARD"}, {K_BOARD, "DEAL"}, {K_BOARD, "GAME"},
    {K_DEALID, "DEALID"}, {K_DESCRIPTION, "DESCRIPTION"}, {K_DEALER, "DEALER"}, {K_VULN, "VULN"},
    {K_VULN, "VULNERABLE"}, {K_RUBBER, "RUBBER"}, {K_CARDS, "CARDS"}, {K_TABLE, "TABLE"},
    {K_PLAYERS, "PLAYERS"}, {K_BIDSYS, "BIDSYS"}, {K_BIDSYS, "BIDSYSTEMEW"}, {K_BIDSYS, "BIDSYSTEMNS"},
    {K_BIDS, "BIDS"}, {K_BIDS, "AUCTION"}, {K_CONTRACT, "CONTRACT"}, {K_DECLARER, "DECLARER"},
    {K_TRICK_PREP, "TRICK-PREP"}, {K_PLAY, "PLAY"}, {K_RESULT, "RESULT"}, {K_RESULT, "TRICKS"},
    {K_SCORE, "SCORE"}, {K_PAIR_RESULT, "PAIR-RESULT"}, {K_PAIR_RESULT, "SCOREPAIR"}, {K_REM, "REM"},
    {K_NOTE, "NOTE"}, {K_NEXTFILE, "NEXTFILE"}, {K_IGNORED, "GENERATOR"}, {K_IGNORED, "HOMETEAM"},
    {K_IGNORED, "VISITTEAM"}, {K_IGNORED, "ROOM"}};

// The tags of the PBN 2.1 standard that the reader has no use for: read
// quietly, with the data lines of the tables among them.
const char* const kPbnUnusedTags[] = {
    "ANNOTATOR", "ANNOTATORNA", "APPLICATION", "EVENTDATE", "EVENTSPONSOR", "FRENCHMP", "HIDDEN", "MODE",
    "ROUND", "SECTION", "STAGE", "TERMINATION", "SCOREIMP", "SCOREMP", "SCOREPERCENTAGE", "SCORERUBBER",
    "SCORERUBBERHISTORY", "OPTIMUMSCORE", "NORTHNA", "EASTNA", "SOUTHNA", "WESTNA", "NORTHTYPE", "EASTTYPE",
    "SOUTHTYPE", "WESTTYPE", "PAIREW", "PAIRNS", "TIME", "UTCDATE", "UTCTIME", "TIMECONTROL", "TIMECALL",
    "TIMECARD", "ACTIONTABLE", "AUCTIONTIMETABLE", "INSTANTSCORETABLE", "OPTIMUMPLAYTABLE",
    "OPTIMUMRESULTTABLE", "PLAYTIMETABLE", "SCORETABLE", "TOTALSCORETABLE"};

bool is_pbn_unused_tag(const char* upper_word) {
  for (const char* tag : kPbnUnusedTags)
    if (strcmp(tag, upper_word) == 0) return true;
  return false;
}

// Own-form files are written in the interface language of their writer, so
// the built-in words of all six languages are keywords, whatever language
// reads the file (each word once: a word that several languages share means
// the same in all of them).
const struct {
  int text;  // -1: the word itself
  int code;
  const char* word;
} kAppended[] = {{26, K_EVENT, nullptr},       {0, K_BOARD, nullptr},   {4, K_DESCRIPTION, nullptr},
                 {13, K_SCORING, nullptr},     {30, K_PLAYERS, nullptr}, {6, K_VULN, nullptr},
                 {5, K_DEALER, nullptr},       {21, K_CARDS, nullptr},  {3, K_TABLE, nullptr},
                 {23, K_BIDS, nullptr},        {8, K_CONTRACT, nullptr}, {9, K_TRICK_PREP, nullptr},
                 {10, K_RESULT, nullptr},      {14, K_RESULT, nullptr}, {15, K_PAIR_RESULT, nullptr},
                 {-1, K_IF, "IF"},             {-1, K_END_IF, "END-IF"}, {25, K_REM, nullptr},
                 {17, K_NEXTFILE, nullptr},    {158, K_IF, nullptr},    {159, K_END_IF, nullptr},
                 {20, K_HAND, nullptr}};

// Lives as long as the program, not one file: unknown words met in one file are appended and stay
// known for the next, until reset_filein_state sets rows to 0.
KeywordEntry table[KEYWORD_ROWS];
int rows = 0;
int read_mode_config = 0;

// Cuts the text to size - 1 characters and always ends it with a zero. Two words that agree in
// their first 79 characters therefore become the same keyword.
void upper_copy(char* out, const char* in, int size) {
  int i = 0;
  for (; in[i] && i < size - 1; i++) out[i] = (char)toupper((unsigned char)in[i]);
  out[i] = 0;
}

// Appends without looking for duplicates; callers that care ask find_keyword first. When the table
// is full the word is dropped and the whole table is logged, so that the words that filled it can
// be seen.
bool add_keyword(int code, const char* word) {
  if (rows >= KEYWORD_ROWS) {
    log_message(LOG_SYSERR, "filein: too many keywords!\n");
    for (int i = 0; i < rows; i++) log_message(LOG_SYSERR, "%02d: k=%d %s\n", i, table[i].code, table[i].word);
    return false;
  }
  table[rows].code = code;
  upper_copy(table[rows].word, word, KEYWORD_SIZE);
  rows++;
  return true;
}

// The first matching row wins, so the order of filling decides when a word occurs with two codes.
int find_keyword(const char* word) {
  for (int i = 0; i < rows; i++)
    if (strcmp(table[i].word, word) == 0) return table[i].code;
  return -1;
}

// Fills the table on first use; rows > 0 counts as filled. The fixed words go in first, and a
// language word that is already present is skipped, so a fixed word keeps its code against a
// language word spelled the same.
void fill_table() {
  if (rows > 0) return;
  for (const KeywordEntry& e : kFixed) add_keyword(e.code, e.word);
  for (int language = 0; language < LANGUAGE_COUNT; language++)
    for (const auto& a : kAppended) {
      char word[KEYWORD_SIZE];
      upper_copy(word, a.text < 0 ? a.word : get_fixed_text_of(a.text, language), sizeof word);
      if (find_keyword(word) < 0) add_keyword(a.code, word);
    }
}

// The language whose built-in text n the upper-cased word is; -1 none.
int language_of_word(int n, const char* word) {
  // Languages are tried in index order, so a word that several of them share is reported as
  // belonging to the first one.
  for (int language = 0; language < LANGUAGE_COUNT; language++) {
    char text[KEYWORD_SIZE];
    upper_copy(text, get_fixed_text_of(n, language), sizeof text);
    if (strcmp(text, word) == 0) return language;
  }
  return -1;
}

// The file header's description line ".description.<language key>" names the
// interface language of the file's writer.
void note_written_language(filein_context* ctx, const char* line) {
  const char* const prefix = ".description.";
  if (strncmp(line, prefix, strlen(prefix)) != 0) return;
  const char* key = line + strlen(prefix);
  for (int language = 0; language < LANGUAGE_COUNT; language++) {
    size_t n = strlen(get_language_key(language));
    // The key must be followed by a blank, '=' or the end of the line; otherwise a key that is the
    // beginning of a longer one would match it too.
    if (strncmp(key, get_language_key(language), n) == 0 && (key[n] == ' ' || key[n] == '=' || !key[n]))
      ctx->written_language = ctx->deal_language = language;
  }
}

// Reading state of one call.
struct Reader {
  // The first eleven fields are set by position where a Reader is created, in
  // handle_filein_keyword and read_filein_deal. Moving one of them or inserting a field before
  // hand_seat shifts those values without an error from the compiler in many cases.
  filein_context* ctx;
  full_deal* deal;
  // 0 reads the next deal from where the context stands; a larger value is compared with
  // ctx->deal_counter to skip forward to that deal.
  int n;
  // Card lines taken so far in the current deal. In the own form the count selects the seat and
  // the suit, and in PBN a count above 0 makes another Deal tag start a new deal.
  int cards_lines;
  int bids_lines;
  // Keyword of the previous line, which a continuation line without a word of its own inherits; 0
  // until the call has met a keyword.
  int last_code;
  // Set once the wanted deal has begun. The next deal keyword then ends the call instead of being
  // read into this deal.
  bool started;
  int remark_phase;
  int cbf_seat;
  int cbf_suit;
  bool board_in_deal;
  int hand_seat = NONE;  // one-hand lines: the seat and the suit read last
  int hand_suit = NONE;
  bool one_hand = false;  // the PBN Deal tag gave one hand, the others '-'
  bool play_seen = false;   // PBN: notes after the Play tag belong to the play
  int score_side = NONE;    // the side a Score tag named ("NS 620"), and its value
  int score_value = 0;
};

// Tokens of a value: blank and tab separate, a quoted text is one token.
struct Tokens {
  const char* p;
  char token[200];
  // The result points into the token buffer, so it is overwritten by the next call and has to be
  // copied if it is needed longer. The end of the value gives nullptr, but an empty quoted text
  // gives an empty string; the Score keyword relies on that difference. An unquoted token over 199
  // characters is cut and its tail skipped.
  const char* next() {
    while (*p == ' ' || *p == '\t') p++;
    if (!*p) return nullptr;
    int n = 0;
    if (*p == '"') {
      p++;
      while (*p && *p != '"' && n < (int)sizeof token - 1) {
        if (*p == '\\' && (p[1] == '"' || p[1] == '\\')) p++;
        token[n++] = *p++;
      }
      if (*p == '"') p++;
    } else {
      while (*p && *p != ' ' && *p != '\t' && n < (int)sizeof token - 1) token[n++] = *p++;
      while (*p && *p != ' ' && *p != '\t') p++;
    }
    token[n] = 0;
    return token;
  }
  const char* rest() {
    while (*p == ' ' || *p == '\t') p++;
    return p;
  }
};

// PBN and CBF use fixed letters for seats, suits and ranks; the own form uses the letters of the
// language that is active while the line is handled.
bool file_letters(const Reader& r) { return r.ctx->format != DFF_OWN; }

int seat_of(const Reader& r, int c) {
  return file_letters(r) ? seat_letter_to_index(toupper(c)) : lang_seat_letter_to_index(c);
}
int suit_of(const Reader& r, int c) {
  return file_letters(r) ? suit_letter_to_index(toupper(c)) : lang_strain_letter_to_index(c);
}
int rank_of(const Reader& r, int c) {
  int rank = file_letters(r) ? rank_letter_to_index(toupper(c)) : lang_rank_letter_to_index(c);
  // An own-form deal that does not say its language: no rank letter of the
  // six languages stands for another rank in any of them.
  if (rank > 12 && !file_letters(r) && r.ctx->deal_language < 0) rank = any_rank_letter_to_index(c);
  return rank <= 12 ? rank : NONE;
}
int card_of(const Reader& r, const char* text) {
  int suit = suit_of(r, text[0]);
  // The rank is read only after text[0] is known not to be the terminator, so an empty token never
  // leads to a read of text[1].
  int rank = text[0] ? rank_of(r, text[1]) : NONE;
  if (suit > 3 || rank == NONE) return NONE;
  return card_code(rank, suit);
}

// A number of a file: out-of-range values are held within +-9999999 so that
// sums with them cannot overflow.
int read_number(const char* text) {
  long value = strtol(text, nullptr, 10);
  return value > 9999999 ? 9999999 : value < -9999999 ? -9999999 : (int)value;
}

// Only logs: the reader goes on with the next token or line, and what was already stored in the
// deal stays.
void report(const Reader& r, const char* reason, const char* text) {
  log_message(LOG_SYSERR, "Filein %s %s at line %d\n", reason, text, r.ctx->line_number);
  log_message(LOG_SYSERR, "%s\n", r.ctx->line);
  if (r.ctx->file_name[0]) log_message(LOG_SYSERR, "Filein file %s\n", r.ctx->file_name);
}

// Copies the value without its quotes (PBN) or as it stands.
// A backslash escapes a quote or a backslash inside.
void copy_value(char* out, int size, const char* value) {
  size_t len = strlen(value);
  bool quoted = len >= 2 && value[0] == '"' && value[len - 1] == '"';
  if (quoted) {
    value++;
    len -= 2;
  }
  int n = 0;
  for (size_t i = 0; i < len && n < size - 1; i++) {
    if (quoted && value[i] == '\\' && i + 1 < len && (value[i + 1] == '"' || value[i + 1] == '\\')) i++;
    out[n++] = value[i];
  }
  out[n] = 0;
}

void read_own_hand_line(Reader& r, const char* text) {
  int line = r.cards_lines;
  if (line < 0 || line > 11) return;
  int suit = 3 - (line & 3);
  if (line < 4 || line >= 8) {
    int seat = line < 4 ? 0 : 2;
    Tokens t{text, {}};
    while (const char* tok = t.next()) {
      // In the North and South blocks each token gives one rank, taken from its first letter, and
      // a '-' marks a void. The West and East lines below are read letter by letter instead,
      // because there the blanks also separate the hands.
      if (tok[0] == '-') continue;
      int rank = rank_of(r, tok[0]);
      if (rank == NONE) {
        report(r, "card", tok);
        continue;
      }
      add_card_to_deal_hand(r.deal, seat, card_code(rank, suit));
    }
    return;
  }
  int seat = 3;  // West until two blanks in a row or a '-'
  for (const char* p = text; *p; p++) {
    // "K 5  A 7" gives West K 5 and East A 7: the single blank between ranks is skipped, the
    // double one changes the seat. In "- A 7" the dash changes the seat at once, so West stays
    // void. Once the seat is East, further blanks and dashes have no effect.
    if (seat == 3 && (*p == '-' || ((p[0] == ' ' || p[0] == '\t') && (p[1] == ' ' || p[1] == '\t')))) {
      seat = 1;
      continue;
    }
    if (*p == ' ' || *p == '\t' || *p == '-') continue;
    int rank = rank_of(r, *p);
    if (rank == NONE) {
      char bad[2] = {*p, 0};
      report(r, "card", bad);
      continue;
    }
    add_card_to_deal_hand(r.deal, seat, card_code(rank, suit));
  }
}

// The own form's one-hand lines (tournament logs): the seat name and the
// spades, then one continuation line for each further suit.
void read_one_hand_line(Reader& r, const char* text) {
  // hand_suit starts at 3 with the seat name and drops by one for each line without a name, so the
  // lines must come in falling suit order. A line before any seat name, or a fifth line for a
  // seat, is reported and adds no card.
  Tokens t{text, {}};
  const char* first = t.next();
  int seat = NONE;
  for (int s = 0; first && s < 4 && seat == NONE; s++)
    if (compare_nocase(first, get_seat_name(s)) == 0) seat = s;
  if (seat != NONE) {
    r.hand_seat = seat;
    r.hand_suit = 3;
    text = t.rest();
  } else if (r.hand_seat == NONE || r.hand_suit <= 0) {
    return report(r, "hand", text);
  } else {
    r.hand_suit--;
  }
  for (const char* p = text; *p; p++) {
    if (strchr(" \t:-", *p)) continue;
    int rank = rank_of(r, *p);
    if (rank == NONE) {
      char bad[2] = {*p, 0};
      report(r, "card", bad);
      continue;
    }
    add_card_to_deal_hand(r.deal, r.hand_seat, card_code(rank, r.hand_suit));
  }
}

// A PBN Deal tag value whose hands after the first are all '-'.
bool is_one_hand_deal(const char* value) {
  // The hand before the first blank is not examined: "N:AK.Q.. - - -" answers true, while a value
  // without a blank answers false.
  const char* p = strchr(value, ' ');
  if (!p) return false;
  for (; *p; p++)
    if (*p != ' ' && *p != '\t' && *p != '-') return false;
  return true;
}

// A full Deal tag after a one-hand one completes the deal when it holds the
// same cards for the seat given (a tournament log writes the whole deal at
// the end of the board).
bool completes_one_hand(const Reader& r, const char* value) {
  if (!r.one_hand) return false;
  char text[200];
  copy_value(text, sizeof text, value);
  if (is_one_hand_deal(text)) return false;
  full_deal whole;
  init_full_deal(&whole);
  if (!split_pbn_deal(&whole, text)) return false;
  // Element 13 of a suit is its card count, so a seat whose four counts add up to 0 is unknown and
  // is not compared. A seat that does hold cards must match exactly; otherwise the tag describes a
  // different deal.
  for (int seat = 0; seat < 4; seat++)
    if (r.deal->hands[seat][0][13] + r.deal->hands[seat][1][13] + r.deal->hands[seat][2][13] +
            r.deal->hands[seat][3][13] > 0 &&
        memcmp(r.deal->hands[seat], whole.hands[seat], sizeof whole.hands[seat]) != 0)
      return false;
  return true;
}

// Seat and suit belong to the caller and carry over from line to line, so a hand may continue on
// the next one. A new seat clears the suit, and ranks are dropped until both are known.
void read_cbf_hand_line(Reader& r, const char* text, int* seat, int* suit) {
  for (const char* p = text; *p; p++) {
    char c = *p;
    if (c == ' ' || c == '\t' || c == '+' || c == ':') continue;
    int as_seat = seat_of(r, c), as_suit = suit_of(r, c);
    if (as_seat != NONE && as_suit != NONE) {
      // The letter of South and of spades: South unless a suit letter follows.
      const char* q = p + 1;
      while (*q == ' ' || *q == '\t' || *q == ':') q++;
      // For "W S A K H 3 S S Q": after W no suit is set, so the first S means spades. After H 3 a
      // suit is set and the next letter is again a suit letter, so that S means South and clears
      // the suit; the last S is then spades and takes the Q.
      if (*seat == NONE || (*suit != NONE && suit_of(r, *q) != NONE))
        as_suit = NONE;
      else
        as_seat = NONE;
    }
    if (as_seat != NONE) {
      *seat = as_seat;
      *suit = NONE;
    } else if (as_suit != NONE) {
      *suit = as_suit;
    } else {
      int rank = rank_of(r, c);
      if (rank != NONE && *seat != NONE && *suit != NONE) add_card_to_deal_hand(r.deal, *seat, card_code(rank, *suit));
    }
  }
}

void read_calls(Reader& r, const char* text) {
  full_deal* d = r.deal;
  bool first_own = r.ctx->format == DFF_OWN && r.bids_lines == 0;
  Tokens t{text, {}};
  while (const char* tok = t.next()) {
    // The first line of an own-form auction can be a heading of seat letters. Its first letter
    // names the dealer and the rest of the line is skipped. X is excluded because it is a double,
    // a call in its own right.
    if (first_own && strlen(tok) == 1 && toupper(tok[0]) != 'X' && is_letter(tok[0])) {
      int seat = seat_of(r, tok[0]);
      if (seat != NONE) d->dealer = seat;
      return;
    }
    if (tok[0] == '?') {
      d->auction_open = 3;
      continue;
    }
    // Five characters are enough for the longest note mark accepted below, "=999=".
    if (strlen(tok) > 5) continue;
    // Marks follow the call they belong to, so they change the entry at call_count - 1. In "1NT
    // =2=" the second token alerts the 1NT and stores note 2 for it: the number ends at the
    // closing '='.
    if ((tok[0] == '!' || tok[0] == '$' || tok[0] == '=') && d->call_count > 0) {
      d->alerts[d->call_count - 1] = 1;
      // "=n=": note n explains the call.
      int number = tok[0] == '=' ? read_number(tok + 1) : 0;
      if (number > 0 && number <= 999 && tok[strlen(tok) - 1] == '=')
        d->call_notes[d->call_count - 1] = (int16_t)number;
      continue;
    }
    // "AP" stands for three passes and is entered as three calls with code 7, so the call count
    // stays the same as if they had been written out.
    int passes = toupper(tok[0]) == 'A' && toupper(tok[1]) == 'P' ? 3 : 1;
    int call = 7, alert = 0;
    if (passes == 1) {
      if (file_letters(r)) begin_file_language();
      int level, strain;
      call = parse_call_text(tok, false, &level, &strain, &alert);
      if (file_letters(r)) end_file_language();
      if (call == NONE) continue;
    }
    for (int i = 0; i < passes; i++) {
      // A full call list gives up its last four entries. Four is one round of the table, so the
      // index still leads from the dealer to the same seat, and the store below stays inside the
      // array.
      if (d->call_count >= DEAL_CALLS_MAX) d->call_count -= 4;
      d->calls[d->call_count] = (int16_t)call;
      d->alerts[d->call_count] = alert ? 1 : 0;
      d->call_notes[d->call_count] = 0;
      d->call_count++;
    }
  }
}

// A score that names a side ("NS 620", "EW -100") becomes the declaring
// side's once the declarer is known, whichever of the two tags comes first.
void apply_score_side(Reader& r) {
  full_deal* d = r.deal;
  if (r.score_side == NONE) return;
  bool other = d->declarer >= 0 && d->declarer <= 3 && side_of(d->declarer) != r.score_side;
  d->score = other ? -r.score_value : r.score_value;
}

// A Score value: the declaring side's score, or a side's; empty: no score.
void read_score(Reader& r, const char* text) {
  full_deal* d = r.deal;
  while (*text == ' ' || *text == '\t') text++;
  // Forgets the side of an earlier Score value; otherwise a Declarer line that follows would
  // overwrite the new score through apply_score_side.
  r.score_side = NONE;
  if (!*text) {
    d->score_given = 0;
    d->score = 0;
    return;
  }
  int side = parse_side_letter(toupper((unsigned char)text[0]));
  if (side >= 0 && side <= 1 && strlen(text) >= 3) {
    r.score_side = side;
    r.score_value = read_number(text + 2);
    apply_score_side(r);
  } else {
    d->score = read_number(text);
  }
  d->score_given = 1;
}

// PBN "n:text": the note that explains the calls marked "=n=". False when it
// is not such a note (it then stays a remark).
bool read_call_note(Reader& r, const char* value) {
  char text[200];
  copy_value(text, sizeof text, value);
  char* colon = strchr(text, ':');
  if (!colon || colon == text) return false;
  for (const char* p = text; p < colon; p++)
    if (!isdigit((unsigned char)*p)) return false;
  int number = read_number(text);
  const char* note = colon + 1;
  while (*note == ' ' || *note == '\t') note++;
  return number <= 999 && set_deal_note(r.deal, number, note);
}

// A missing contract or '?' leaves the deal as it was. In the own form the declarer follows on the
// same line, and after a trick-prep line also the number of tricks: "4S X N 9" then gives
// double_state 2, declarer North and 9 tricks.
void read_contract(Reader& r, Tokens& t) {
  full_deal* d = r.deal;
  const char* tok = t.next();
  if (!tok || tok[0] == '?') return;
  int multiplier = 1;
  if (file_letters(r)) begin_file_language();
  int call = parse_contract_text(tok, &multiplier);
  if (file_letters(r)) end_file_language();
  if (call == NONE || call == 0) {
    report(r, "contract", tok);
    return;
  }
  d->contract = call;
  d->double_state = multiplier;
  d->contract_given = 1;
  // Code 7 is the passed-out deal: it has no declarer and a given score of 0. Clearing score_side
  // keeps a later apply_score_side from bringing back an earlier score.
  if (call == 7) {
    d->declarer = NONE;
    d->score = 0;
    d->score_given = 1;
    r.score_side = NONE;
    return;
  }
  const char* next = t.next();
  if (next && toupper(next[0]) == 'X') {
    d->double_state = toupper(next[1]) == 'X' ? 4 : 2;
    next = t.next();
  }
  if (next && r.ctx->format == DFF_OWN) {
    int seat = seat_of(r, next[0]);
    if (seat != NONE) d->declarer = seat;
    apply_score_side(r);
    next = t.next();
  }
  if (next && d->play_start) {
    int tricks = read_number(next[0] == '+' ? next + 1 : next);
    if (tricks < 0 || tricks > 13) {
      report(r, "tricks", next);
      return;
    }
    d->tricks = tricks;
    d->result_given = 1;
  }
}

void read_result(Reader& r, Tokens& t) {
  full_deal* d = r.deal;
  // Up to two groups of an optional side and a number. With West as declarer, "NS 9 EW 4" skips
  // the 9 and stores 4; a number without a side is taken as the declaring side's.
  if (r.ctx->format != DFF_OWN) {
    for (int group = 0; group < 2; group++) {
      const char* tok = t.next();
      if (!tok) return;
      int side = NONE;
      if (is_letter(tok[0])) {
        side = parse_side_letter(toupper(tok[0]));
        tok = t.next();
        if (!tok) return;
      }
      if (tok[0] == '-' && isdigit((unsigned char)tok[1])) return report(r, "tricks", tok);
      if (!isdigit((unsigned char)tok[0])) return;
      int tricks = read_number(tok);
      if (tricks > 13) return report(r, "tricks", tok);
      if (side == NONE || side > 1 || d->declarer == NONE || side == side_of(d->declarer)) {
        d->tricks = tricks;
        d->result_given = 1;
      }
    }
    return;
  }
  const char* tok = t.next();
  if (!tok || tok[0] < '1' || tok[0] > '7') return;
  // Own form: the level, then within the next four tokens the result relative to the contract,
  // then perhaps the score. "4S X N +1" gives 4 + 6 + 1 = 11 tricks, while a +1 on a level 7
  // contract would be 14 and is refused.
  int level = tok[0] - '0';
  for (int i = 0; i < 4 && (tok = t.next()); i++) {
    if (strcmp(tok, "=") == 0 || ((tok[0] == '+' || tok[0] == '-') && isdigit((unsigned char)tok[1]))) {
      int over = tok[0] == '=' ? 0 : read_number(tok);
      if (level + 6 + over < 0 || level + 6 + over > 13) return report(r, "tricks", tok);
      d->tricks = level + 6 + over;
      d->result_given = 1;
      if ((tok = t.next()) && (isdigit((unsigned char)tok[0]) || tok[0] == '-')) {
        d->score = read_number(tok);
        d->score_given = 1;
      }
      return;
    }
  }
}

void read_play(Reader& r, const char* text) {
  full_deal* d = r.deal;
  if (r.ctx->format == DFF_OWN) d->play_order = 1;
  const char* kept[4];
  // The tokens are copied because Tokens reuses its buffer; eight bytes hold the five characters
  // allowed below.
  char store[4][8];
  int count = 0;
  Tokens t{text, {}};
  while (const char* tok = t.next()) {
    size_t len = strlen(tok);
    if (len > 5 || count >= 4) continue;
    bool card = (len == 2 || len == 3) && (is_letter(tok[0]) || is_letter(tok[1]));
    if (card || strchr("%*+-:?", tok[0]) || strcmp(tok, "...") == 0) {
      snprintf(store[count], sizeof store[count], "%s", tok);
      kept[count] = store[count];
      count++;
    }
  }
  for (int i = 0; i < count; i++) {
    const char* tok = kept[i];
    if (tok[0] == '?') {
      d->play_open = 3;
    } else if (isalnum((unsigned char)tok[0])) {
      int card = card_of(r, tok);
      if (card == NONE) {
        report(r, "card", tok);
        continue;
      }
      if (d->played_count < DEAL_CARDS_MAX) d->played[d->played_count++] = (int16_t)card;
    } else {
      d->play_marks = 1;
      // In a play line of fixed columns '-' is a card that was not played. NONE takes its place,
      // so in "SA - S3 S4" the cards after it keep their position. The own form only records that
      // a mark was there.
      if (tok[0] == '-' && r.ctx->format != DFF_OWN && d->played_count < DEAL_CARDS_MAX)
        d->played[d->played_count++] = NONE;
    }
  }
}

// Tricks relative to the contract: "=" or a signed number.
bool relative_tricks(const char* tok, int* over) {
  if (strcmp(tok, "=") == 0) return (*over = 0), true;
  if ((tok[0] == '+' || tok[0] == '-') && isdigit((unsigned char)tok[1])) return (*over = read_number(tok)), true;
  return false;
}

// Four names, the contract ('?' none; level, optional X / XX and the
// declarer), the lead and tricks, the seat and score of another table.
void read_pair_result(Reader& r, Tokens& t) {
  full_deal* d = r.deal;
  // Copies, cut to 31 characters, because the token buffer is overwritten with each name.
  char names[4][32];
  const char* list[4];
  for (int i = 0; i < 4; i++) {
    const char* tok = t.next();
    if (!tok) return report(r, "pair result", "");
    snprintf(names[i], sizeof names[i], "%.31s", tok);
    list[i] = names[i];
  }
  const char* tok = t.next();
  if (!tok) return report(r, "pair result", "");
  int call = NONE, double_state = 1, declarer = NONE;
  if (tok[0] != '?') {
    if (file_letters(r)) begin_file_language();
    call = parse_contract_text(tok, &double_state);
    if (file_letters(r)) end_file_language();
    if (call == NONE || call == 0) return report(r, "pair contract", tok);
    if (call != 7) {
      tok = t.next();
      if (tok && toupper((unsigned char)tok[0]) == 'X') {
        double_state = toupper((unsigned char)tok[1]) == 'X' ? 4 : 2;
        tok = t.next();
      }
      declarer = tok ? seat_of(r, tok[0]) : NONE;
    }
  }
  int lead = NONE, over = 0;
  tok = t.next();
  // The lead may be absent: a relative result in its place is taken at once, and '?' means that no
  // lead is known. Any other token is read as the card led, with the result after it.
  if (tok && !relative_tricks(tok, &over) && tok[0] != '?') {
    lead = card_of(r, tok);
    tok = t.next();
    if (tok) relative_tricks(tok, &over);
  }
  if (over < -13 || over > 13) return report(r, "pair tricks", tok);
  tok = t.next();
  int seat = tok ? seat_of(r, tok[0]) : NONE;
  tok = t.next();
  int score = tok ? read_number(tok) : 0;
  // No bridge score comes near these bounds: a clamped value is no score.
  if (score <= -9999999 || score >= 9999999) return report(r, "pair score", tok);
  // The score is stored from the view of seat 0, so "E 100" becomes -100.
  if (seat != 0) score = -score;
  d->pair_result = 1;
  if (!d->title[0]) return;
  // The match table files the result under the deal title; a deal read
  // ahead must not rename the deal in play.
  char kept[32];
  snprintf(kept, sizeof kept, "%s", get_deal_title());
  set_deal_title(d->title, false);
  add_pair_result(list, call, double_state, declarer, lead, over, score);
  set_deal_title(kept, false);
}

// The leader, then the cards already on the table in playing order. With leader 2 and three cards
// they go to seats 2, 3 and 0. The first unreadable card ends the list, and card_index is the
// number of cards placed. play_start also tells read_contract to expect a trick count.
void read_trick_prep(Reader& r, Tokens& t) {
  full_deal* d = r.deal;
  const char* tok = t.next();
  if (!tok) return;
  int leader = seat_of(r, tok[0]);
  if (leader == NONE) return;
  d->play_start = 1;
  d->trick.leader = leader;
  for (int i = 0; i < 4; i++) d->trick.card[i] = NONE;
  int count = 0;
  while ((tok = t.next()) && count < 4) {
    int card = card_of(r, tok);
    if (card == NONE) break;
    d->trick.card[(leader + count) & 3] = card;
    count++;
  }
  d->trick.card_index = count;
}

void set_board(Reader& r, const char* title) {
  full_deal* d = r.deal;
  // A title "#" repeats the title of the previous deal. Since deals being skipped also pass
  // through here, last_title is up to date when a later deal is the one wanted.
  if (strcmp(title, "#") == 0 && r.ctx->last_title[0]) title = r.ctx->last_title;
  // title may point at ctx->last_title itself, which is written at the end; going through a copy
  // avoids printing a buffer into itself.
  char copy[32];
  snprintf(copy, sizeof copy, "%s", title);
  snprintf(d->title, sizeof d->title, "%s", copy);
  // The title gives a board number when its first three characters, as far as present, are digits:
  // "12" gives 12 and "101A" gives 101, but "12a" leaves the number unchanged.
  if (isdigit((unsigned char)copy[0]) && (!copy[1] || isdigit((unsigned char)copy[1])) &&
      (!copy[1] || !copy[2] || isdigit((unsigned char)copy[2])))
    d->board = read_number(copy);
  d->line = r.ctx->line_number;
  // Clears what a skipped deal may have left in the same full_deal. Lines that name players or set
  // their kinds for a deal must therefore come after its deal line.
  for (int s = 0; s < 4; s++) {
    d->names[s][0] = 0;
    d->kinds[s] = NONE;
  }
  snprintf(r.ctx->last_title, sizeof r.ctx->last_title, "%s", copy);
}

// Runs for skipped deals as well, because handle_keyword lets settings through at any point of the
// file.
void read_set(Reader& r, Tokens& t) {
  const char* tok = t.next();
  if (!tok) return;
  char command[64];
  upper_copy(command, tok, sizeof command);
  const char* value = t.next();
  char upper[64] = "";
  if (value) upper_copy(upper, value, sizeof upper);
  if (strcmp(command, get_fixed_text_upper(172)) == 0) {
    // A file may choose its read mode only while the configured mode is 0; an unreadable letter
    // then gives mode 1.
    if (read_mode_config == 0 && value) {
      int mode = parse_file_read_mode_letter(value[0]);
      r.ctx->read_mode = mode >= 0 && mode <= 4 ? mode : 1;
    }
  } else if (strcmp(command, get_fixed_text_upper(31)) == 0) {
    if (strcmp(upper, "RESET") == 0) {
      // The flag is raised only when the file is played, so listing or counting its deals does not
      // ask for a reset.
      if (r.ctx->purpose == READ_RUN) r.ctx->reset_flag = true;
      return;
    }
    const char* seat_token = t.next();
    int kind = NONE;
    char name[32];
    for (int k : {2, 0}) {
      upper_copy(name, get_player_type_name(k), sizeof name);
      if (strcmp(name, upper) == 0) kind = k;
    }
    int seat = seat_token ? seat_of(r, seat_token[0]) : NONE;
    if (kind != NONE && seat != NONE) r.deal->kinds[seat] = kind;
  } else if (strcmp(command, "DEFAULT-CLASSIF") == 0) {
    if (strcmp(upper, "WARN") == 0 || strcmp(upper, get_fixed_text_upper(208)) == 0) r.ctx->default_classif = 3;
  } else if (strcmp(command, "BID-ACTION") == 0 || strcmp(command, "PLAY-ACTION") == 0) {
    int action = strcmp(upper, "AUTO") == 0 ? 2 : strcmp(upper, "DIFF") == 0 ? 1 : 0;
    (command[0] == 'B' ? r.ctx->bid_action : r.ctx->play_action) = action;
  } else {
    log_message(LOG_DEBUG, "... unhandled set command %s at line %d\n", command, r.ctx->line_number);
  }
}

// Joins unquoted words with single blanks, then cuts at 24 characters. One trailing '_' is dropped
// after the cut, but a name that is just "_" stays.
void set_player(Reader& r, int seat, Tokens& t) {
  char name[200] = "";
  while (const char* tok = t.next()) {
    if (name[0]) strncat(name, " ", sizeof name - strlen(name) - 1);
    strncat(name, tok, sizeof name - strlen(name) - 1);
  }
  name[24] = 0;
  size_t len = strlen(name);
  if (len > 1 && name[len - 1] == '_') name[len - 1] = 0;
  snprintf(r.deal->names[seat], sizeof r.deal->names[seat], "%.24s", name);
}

// The phase set by a leading "/word" holds for the following lines too, until another such word or
// the nullptr that closes a block returns it to the end of the play. A deal without a remark list
// takes no remarks at all.
void add_remark_line(Reader& r, const char* text) {
  remark_list* list = r.deal->remarks;
  if (!list) return;
  if (!text) {
    r.remark_phase = REMARK_PLAY_END;
    return;
  }
  if (text[0] == '/') {
    char word[40];
    int n = 0;
    const char* p = text + 1;
    while (*p && !strchr(" \t/:", *p) && n < 39) word[n++] = *p++;
    word[n] = 0;
    r.remark_phase = parse_remark_phase_keyword(word);
    while (*p == ' ' || *p == '\t') p++;
    if (*p == ':') p++;
    if (*p == ' ') p++;
    text = p;
    if (!*text) return;
  }
  // Show-play lines are stored as cards, not as text. Up to four tokens are read per line; "+3"
  // sets the block's number to 3, anything else is tried as a card, and the block stops at 52
  // cards.
  if (r.remark_phase == REMARK_SHOWPLAY) {
    showplay_block* block = get_remark_showplay_block(list);
    if (!block) return;
    block->own_format = r.ctx->format == DFF_OWN;
    Tokens t{text, {}};
    for (int i = 0; i < 4; i++) {
      const char* tok = t.next();
      if (!tok) break;
      if (tok[0] == '+' && isdigit((unsigned char)tok[1])) {
        block->number = (int16_t)read_number(tok + 1);
        continue;
      }
      int card = strlen(tok) <= 3 ? card_of(r, tok) : NONE;
      if (card != NONE && block->count < 52) block->cards[block->count++] = (int16_t)card;
    }
    return;
  }
  char line[260];
  snprintf(line, sizeof line, "%s\n", text);
  add_remark_text(list, r.remark_phase, line, true);
}

// A played file reports into the game log when one is being written.
void report_unknown(Reader& r, const char* word) {
  if (r.ctx->quiet) return;
  char text[160];
  snprintf(text, sizeof text, "... FILEIN: unknown word --%.80s-- #%d\n", word, r.ctx->line_number);
  if (r.ctx->purpose != READ_RUN || !is_game_logging_on() || !write_to_game_log(text))
    log_message(LOG_SYSERR, "%s", text);
  if (word[0] != '?' && find_keyword(word) < 0) add_keyword(K_IGNORED, word);
}

// Handles one keyword line; true when the deal ended before this line.
bool handle_keyword(Reader& r, int code, const char* value, const char* word) {
  filein_context* ctx = r.ctx;
  full_deal* d = r.deal;
  // A PBN Deal tag without a Board tag before it, or a second one, also
  // starts a deal (files that hold only Deal tags).
  bool completing = code == K_CARDS && ctx->format == DFF_PBN && completes_one_hand(r, value);
  // Traced for a file of bare Deal tags: the first finds board_in_deal false and starts a deal,
  // the second finds cards_lines 1 and ends it. After a Board tag the count is 0 and board_in_deal
  // is true, so its Deal tag belongs to the same deal.
  bool pbn_start =
      code == K_CARDS && ctx->format == DFF_PBN && !completing && (!r.board_in_deal || r.cards_lines > 0);
  if (code == K_BOARD || pbn_start) {
    r.cards_lines = r.bids_lines = 0;
    r.board_in_deal = true;
    r.one_hand = false;
    r.hand_seat = r.hand_suit = NONE;
    // The counter begins at 1. For n = 2 the first deal line has before = 1 and is passed over,
    // the second has before = 2 and starts the deal, the third ends it. The counter is then put
    // back, because the same line is handled again by the next call and would otherwise be counted
    // twice.
    int before = ctx->deal_counter;
    ctx->deal_counter++;
    if (r.n == 0 || before >= r.n) {
      if (r.started) {
        ctx->deal_counter = before;
        return true;
      }
      r.started = true;
    }
    if (pbn_start) d->line = ctx->line_number;
  }
  // Keywords that count for the file as a whole, plus the deal line itself, act even while earlier
  // deals are being skipped. The rest must not touch the deal until the wanted one has been
  // reached.
  bool always = code == K_DOCTYPE || code == K_SET || code == K_PROG || code == K_EVENT || code == K_SITE ||
                code == K_DATE || code == K_SCORING || code == K_BOARD || code == K_NEXTFILE ||
                code == K_DASH || code == K_IGNORED;
  if (!always && r.n > 0 && ctx->deal_counter <= r.n) return false;
  bool list = ctx->purpose == READ_LIST;
  Tokens t{value, {}};
  switch (code) {
    case K_DOCTYPE: {
      const char* tok = t.next();
      if (tok && strcmp(tok, "BDL") == 0) ctx->format = DFF_OWN;
      if (tok && strcmp(tok, "CBF") == 0) ctx->format = DFF_CBF;
      break;
    }
    case K_SET:
      read_set(r, t);
      break;
    case K_EVENT:
      copy_value(ctx->event, sizeof ctx->event, t.rest());
      if (ctx->purpose == READ_RUN) set_game_log_event(ctx->event);
      break;
    case K_BOARD: {
      const char* tok = t.next();
      set_board(r, tok ? tok : "");
      break;
    }
    case K_NEXTFILE: {
      const char* tok = t.next();
      if (!tok) break;
      // A name that is too long is refused and not cut, since a shortened name could lead to
      // another file. Only a played file hands the name on to the deal generator; listing leaves
      // it alone.
      if (strlen(tok) >= sizeof ctx->next_file || !accept_outside_path(nullptr, 0, "", tok, OUTSIDE_NAME)) {
        report(r, "next file refused", tok);
        ctx->next_file[0] = 0;
      } else {
        snprintf(ctx->next_file, sizeof ctx->next_file, "%s", tok);
        if (ctx->purpose == READ_RUN) set_next_deal_file_name(tok);
      }
      break;
    }
    case K_COMPETITION: {
      // A word and a number; PBN may quote both as one value.
      const char* tok = t.next();
      const char* number = tok ? t.next() : nullptr;
      // When a quoted value arrives as one token, the number is what follows its last blank.
      if (!number && tok && strrchr(tok, ' ')) number = strrchr(tok, ' ') + 1;
      if (!number) break;
      d->competition = read_number(number);
      if (ctx->purpose == READ_RUN) {
        clear_score_tables();
        set_comparison_params(d->competition, d->competition);
      }
      break;
    }
    case K_DEALID: {
      const char* tok = t.next();
      if (tok) snprintf(d->title, sizeof d->title, "%s", tok);
      break;
    }
    case K_DESCRIPTION:
      copy_value(d->description, sizeof d->description, t.rest());
      break;
    case K_DEALER: {
      const char* tok = t.next();
      if (list || !tok) break;
      int seat = seat_of(r, tok[0]);
      if (seat != NONE) d->dealer = seat;
      break;
    }
    case K_VULN: {
      const char* tok = t.next();
      if (list || !tok) break;
      if (file_letters(r)) begin_file_language();
      int v = parse_vulnerability(tok, file_letters(r));
      if (file_letters(r)) end_file_language();
      if (v >= 0 && v <= 3) d->vulnerability = v;
      break;
    }
    case 16: case 17: case 18: case 19:
      set_player(r, code - K_NORTH, t);
      break;
    case K_PLAYERS: {
      const char* tok = t.next();
      int seat = tok ? seat_of(r, tok[0]) : NONE;
      if (seat != NONE) set_player(r, seat, t);
      break;
    }
    case K_CARDS:
      if (list) break;
      if (ctx->format == DFF_OWN) {
        read_own_hand_line(r, value);
      } else if (ctx->format == DFF_CBF) {
        // The first card line of a deal drops the seat and suit left over from the deal before;
        // later lines go on from them.
        if (r.cards_lines == 0) r.cbf_seat = r.cbf_suit = NONE;
        read_cbf_hand_line(r, value, &r.cbf_seat, &r.cbf_suit);
      } else if (r.cards_lines == 0 || completing) {
        char deal_text[200];
        copy_value(deal_text, sizeof deal_text, t.rest());
        // A completing tag is read on top of the hand already held. That changes nothing for the
        // known seat, because add_card_to_deal_hand counts a card once.
        if (!split_pbn_deal(d, deal_text)) report(r, "deal", deal_text);
        // Cleared after completion, so one more Deal tag counts as the start of a new deal.
        r.one_hand = !completing && is_one_hand_deal(deal_text);
      } else {
        log_message(LOG_SYSERR, "pbn deal split?");
      }
      r.cards_lines++;
      break;
    case K_HAND:
      if (list) break;
      read_one_hand_line(r, value);
      break;
    case K_BIDS:
      if (list) break;
      // The PBN Auction tag itself carries no calls; its value is passed over and the data lines
      // below it, which inherit the keyword, are read as calls.
      if (ctx->format == DFF_PBN && r.bids_lines == 0) {
        r.bids_lines++;
        break;
      }
      read_calls(r, value);
      r.bids_lines++;
      break;
    case K_CONTRACT:
      read_contract(r, t);
      break;
    case K_DECLARER: {
      const char* tok = t.next();
      int seat = tok ? seat_of(r, tok[0]) : NONE;
      if (seat != NONE) d->declarer = seat;
      apply_score_side(r);
      break;
    }
    case K_TRICK_PREP:
      read_trick_prep(r, t);
      break;
    case K_PLAY:
      if (ctx->format == DFF_PBN) r.play_seen = true;
      if (list) break;
      // The last keyword tells the tag from its data lines: it is K_PLAY only from the line after
      // the tag on.
      if (ctx->format == DFF_PBN && r.last_code != K_PLAY) break;  // the tag's value: the leader
      read_play(r, value);
      break;
    case K_RESULT:
      read_result(r, t);
      break;
    case K_SCORE: {
      const char* tok = t.next();
      if (!tok) break;
      char v[64];
      copy_value(v, sizeof v, tok);
      read_score(r, v);
      break;
    }
    case K_NOTE:
      // Notes of the auction explain its calls; the others are remarks.
      if (ctx->format == DFF_PBN && !r.play_seen && !list && read_call_note(r, t.rest())) break;
      [[fallthrough]];
    case K_REM: {
      // Remarks are gathered only for a file that is played; the other purposes read past them.
      if (ctx->purpose != READ_RUN) break;
      char text[200];
      copy_value(text, sizeof text, t.rest());
      add_remark_line(r, text);
      break;
    }
    case K_PROG: case K_SITE: case K_DATE: case K_SCORING: case K_RUBBER: case K_TABLE: case K_BIDSYS:
    case K_IGNORED: case K_DASH:
      break;
    case K_PAIR_RESULT:
      // The result goes into the shared match table, so merely listing or looking up a deal must
      // not run this.
      if (ctx->purpose == READ_RUN) read_pair_result(r, t);
      break;
    case K_IF:
    case K_END_IF: {
      if (ctx->purpose != READ_RUN) break;
      instruction_item* head = (instruction_item*)d->instructions;
      read_instruct_line(code == K_END_IF, value, ctx->line_number, ctx->line, ctx->file_name, &head);
      d->instructions = head;
      break;
    }
    default:
      report_unknown(r, word ? word : "???");
      break;
  }
  return false;
}

// Lines end at LF, CR or CR LF, and the ending is removed. A line longer than the buffer comes out
// in pieces, and each piece raises line_number. False means the end of the input.
bool next_line(filein_context* ctx) {
  if (ctx->file) {
    if (!fgets(ctx->line, sizeof ctx->line, ctx->file)) return false;
  } else {
    if (!ctx->text || !ctx->text[ctx->text_pos]) return false;
    const char* p = ctx->text + ctx->text_pos;
    int n = 0;
    while (p[n] && p[n] != '\n' && p[n] != '\r' && n < (int)sizeof ctx->line - 1) ctx->line[n] = p[n], n++;
    ctx->line[n] = 0;
    ctx->text_pos += n;
    if (ctx->text[ctx->text_pos] == '\r') ctx->text_pos++;
    if (ctx->text[ctx->text_pos] == '\n') ctx->text_pos++;
  }
  size_t len = strlen(ctx->line);
  while (len > 0 && (ctx->line[len - 1] == '\n' || ctx->line[len - 1] == '\r')) ctx->line[--len] = 0;
  ctx->line_number++;
  return true;
}

// Lines that a played file passes on to the game log as they stand.
void copy_line_to_game_log(const filein_context* ctx, const char* line) {
  if (ctx->purpose != READ_RUN || !is_game_logging_on()) return;
  write_to_game_log(line);
  write_to_game_log("\n");
}

// One line; true when it ends the deal (kept for the next call).
bool process_line(Reader& r) {
  filein_context* ctx = r.ctx;
  char* line = ctx->line;
  size_t len = strlen(line);
  if (line[0] == '{') {
    bool closed = len > 1 && line[len - 1] == '}';
    if (closed) return false;
    // The block consumes its lines here up to the closing '}', so keywords inside it are not acted
    // on. The text is kept only for a played file whose wanted deal has been reached.
    bool wanted = ctx->purpose == READ_RUN && (r.n == 0 || ctx->deal_counter > r.n);
    if (wanted && line[1] == ' ' && line[2] == '/') add_remark_line(r, line + 2);
    while (next_line(ctx) && ctx->line[0] != '}')
      if (wanted && ctx->line[0] != '{') add_remark_line(r, ctx->line);
    add_remark_line(r, nullptr);
    return false;
  }
  const char* p = line;
  bool pbn_tag = false;
  if (p[0] == '[') {
    // One line that opens with '[' switches the context to PBN for the lines that follow, not just
    // for itself.
    ctx->format = DFF_PBN;
    pbn_tag = true;
    p++;
    if (len > 1 && line[len - 1] == ']') line[--len] = 0;
  }
  char word[KEYWORD_SIZE] = "";
  int n = 0;
  // Here the single character becomes the word, which lookup_filein_keyword ignores; left in the
  // value, the line would be read as data of the previous tag.
  if (ctx->format == DFF_PBN && !pbn_tag && (p[0] == '.' || p[0] == '%')) {
    word[n++] = *p++;
  } else if (!(ctx->format != DFF_PBN && (p[0] == ' ' || p[0] == '\t')) && !(ctx->format == DFF_PBN && !pbn_tag)) {
    while (*p && !strchr(" \t/:", *p) && n < KEYWORD_SIZE - 1) word[n++] = *p++;
  }
  word[n] = 0;
  while (*p == ' ' || *p == '\t' || *p == ':') p++;
  if (!word[0] && !*p) {
    copy_line_to_game_log(ctx, "");
    return false;
  }
  int code = r.last_code;
  char upper[KEYWORD_SIZE];
  if (word[0]) {
    upper_copy(upper, word, sizeof upper);
    code = lookup_filein_keyword(upper, ctx->format);
    // K_IGNORED covers both words listed as ignored and words not found. Only the second kind is
    // reported, and not for comment lines or the known PBN tags.
    if (code == K_IGNORED && find_keyword(upper) < 0 && upper[0] != '*' && upper[0] != '%' && upper[0] != '.' &&
        !(pbn_tag && is_pbn_unused_tag(upper)))
      report_unknown(r, upper);
  } else if (code == 0) {
    report_unknown(r, "???");
    return false;
  }
  if (ctx->format == DFF_OWN) {
    note_written_language(ctx, line);
    // Each deal in the language of its deal keyword (every writer begins a
    // deal with it, and the six languages' words differ); a deal keyword of
    // no language (BOARD, GAME) leaves the header's language.
    if (code == K_BOARD && word[0]) {
      int language = language_of_word(0, upper);
      ctx->deal_language = language >= 0 ? language : ctx->written_language;
    }
  }
  // PBN in the file language; the own form in the language it was written
  // in, or in the interface language when it does not say; CBF switches
  // letter by letter.
  int language = ctx->format == DFF_OWN ? ctx->deal_language : ctx->format == DFF_PBN ? LANG_ENGLISH : -1;
  // Switches only when no file language is active and ends only what it began, so a switch made by
  // the caller survives. The language is restored even when the line ends the deal.
  bool switched = language >= 0 && !is_file_language_active();
  if (switched) begin_written_language(language);
  bool ended = handle_keyword(r, code, p, word[0] ? upper : nullptr);
  if (switched) end_file_language();
  if (!ended && code == K_DASH) copy_line_to_game_log(ctx, line);
  if (!ended) r.last_code = code;
  return ended;
}

}  // namespace

// Feeds one keyword to the reader without a line of input. deals_seen carries the state between
// calls: 0 before a deal, 1 inside it, 2 once the keyword of a further deal has come, which is not
// stored in this one. The answer is true only for a dash keyword of a played file.
bool handle_filein_keyword(filein_context* ctx, full_deal* deal, int code, int n, int* deals_seen,
                           const char* value) {
  // The code is also passed as the last keyword, so a PBN play value counts as a data line and its
  // cards are read.
  Reader r{ctx, deal, n, 0, 0, code, *deals_seen > 0, REMARK_PLAY_END, NONE, NONE, *deals_seen > 0};
  if (handle_keyword(r, code, value ? value : "", nullptr)) {
    *deals_seen = 2;
    return false;
  }
  if (r.started && *deals_seen == 0) *deals_seen = 1;
  return code == K_DASH && ctx->purpose == READ_RUN;
}

// The mode applies to contexts set up for listing and counting. While it is 0 a file's own setting
// decides, otherwise that setting is ignored.
void set_file_read_mode(int mode) { read_mode_config = mode; }
int get_file_read_mode() { return read_mode_config; }

bool add_filein_keyword(int code, const char* word) {
  // The built-in words must go in first: a single added word would make rows > 0, and fill_table
  // would then take the table as filled.
  fill_table();
  return add_keyword(code, word);
}

// Expects the word in upper case. Both unknown and deliberately ignored words come back as
// K_IGNORED; process_line tells them apart with find_keyword.
int lookup_filein_keyword(const char* word, int format) {
  if ((word[0] == '*' && word[1] == '*') || word[0] == '%' || word[0] == '.') return K_IGNORED;
  if (word[0] == '-') return K_DASH;
  fill_table();
  int code = find_keyword(word);
  if (code < 0) return K_IGNORED;
  // The own form writes its tricks under the word "Tricks" of its language.
  if (code == K_RESULT && format == DFF_OWN && language_of_word(10, word) >= 0) return K_PLAY;
  if (code == K_BOARD && format == DFF_PBN && strcmp(word, "DEAL") == 0) return K_CARDS;
  return code;
}

// Keeps suit[13] equal to the number of ranks set in that suit. A card the seat already holds
// changes nothing and still answers true; whether another seat holds it is not checked. False is
// only for a seat or card out of range.
bool add_card_to_deal_hand(full_deal* deal, int seat, int card) {
  if (card < 0 || card > 51 || seat < 0 || seat > 3) return false;
  byte* suit = deal->hands[seat][card_suit(card)];
  if (!suit[card_rank(card)]) {
    suit[card_rank(card)] = 1;
    suit[13]++;
  }
  return true;
}

// In "E:AK.Q.. 5..." East gets the spades A K and the Q of hearts; the blank moves on to South,
// whose suit starts at spades again. Each blank moves one seat, a '-' leaves the hand empty, and
// unreadable ranks are skipped without a message. Cards are added to what the hands already hold.
bool split_pbn_deal(full_deal* deal, const char* value) {
  int seat = seat_letter_to_index(toupper((unsigned char)value[0]));
  if (seat == NONE || value[1] != ':') {
    log_message(LOG_SYSERR, "pbn player %c? (%s)\n", value[0] ? value[0] : '?', value);
    return false;
  }
  int suit = 3;
  for (const char* p = value + 2; *p; p++) {
    if (*p == ' ' || *p == '\t') {
      seat = next_seat(seat);
      suit = 3;
    } else if (*p == '.') {
      suit = suit > 0 ? suit - 1 : 3;
    } else if (*p != '-' && *p != ':') {
      int rank = rank_letter_to_index(toupper((unsigned char)*p));
      if (rank <= 12) add_card_to_deal_hand(deal, seat, card_code(rank, suit));
    }
  }
  return true;
}

// Starts as own form with no language known; a header line, a DOCTYPE or a '[' changes that during
// reading. Clearing the structure also forgets an open file, so close it before using the context
// again.
void init_filein_context(filein_context* ctx, int purpose, int read_mode) {
  memset(ctx, 0, sizeof *ctx);
  ctx->format = DFF_OWN;
  ctx->read_mode = read_mode;
  ctx->deal_counter = 1;
  ctx->purpose = purpose;
  ctx->written_language = -1;
  ctx->deal_language = -1;
}

// Keeps the part after the last slash or backslash as the name for messages. Call
// init_filein_context first, because it would wipe both the name and the file.
bool open_filein_context(filein_context* ctx, const char* path) {
  if (!path || !path[0]) return false;
  const char* name = path + strlen(path);
  while (name > path && name[-1] != '/' && name[-1] != '\\') name--;
  snprintf(ctx->file_name, sizeof ctx->file_name, "%s", name);
  return open_file(&ctx->file, path, "r", true);
}

void close_filein_context(filein_context* ctx) {
  if (ctx->file) fclose(ctx->file);
  ctx->file = nullptr;
}

// Answers 1 when a deal was read, also when the end of the file closed it, and 0 when the input
// ran out before the deal began.
int read_filein_deal(filein_context* ctx, int n, full_deal* deal) {
  log_message(LOG_DEBUG, "- parse_inp %d\n", n);
  // The remark list belongs to the caller and survives the reset of the deal. The caller must set
  // this field beforehand, to nullptr if it wants no remarks.
  remark_list* remarks = deal->remarks;
  init_full_deal(deal);
  deal->remarks = remarks;
  Reader r{ctx, deal, n, 0, 0, 0, false, REMARK_PLAY_END, NONE, NONE, false};
  for (;;) {
    if (!ctx->line[0] && !next_line(ctx)) return r.started ? 1 : 0;
    if (process_line(r)) return 1;
    // Marks the line as used. When process_line ends the deal this is not reached, so the line is
    // still there for the next call.
    ctx->line[0] = 0;
  }
}

bool read_deal_at_line(const char* path, int* line, full_deal* deal) {
  filein_context ctx;
  init_filein_context(&ctx, READ_SINGLE, 4);
  if (!open_filein_context(&ctx, path)) return false;
  for (int i = 1; i < *line; i++) {
    if (!next_line(&ctx)) {
      close_filein_context(&ctx);
      return false;
    }
    // Skipped lines are still searched for the header's language, which decides how the letters of
    // an own-form deal are read.
    note_written_language(&ctx, ctx.line);
  }
  // Drops the last skipped line; otherwise read_filein_deal would take it for a line left over
  // from an earlier call.
  ctx.line[0] = 0;
  int read = read_filein_deal(&ctx, 0, deal);
  *line = ctx.line[0] ? ctx.line_number : ctx.line_number + 1;
  close_filein_context(&ctx);
  return read == 1;
}

// Needs no close, since the context holds only the caller's text, which must stay valid during the
// call. deal->remarks has to be set beforehand, as for read_filein_deal.
bool parse_deal_text(const char* text, full_deal* deal) {
  filein_context ctx;
  init_filein_context(&ctx, READ_SINGLE, 4);
  ctx.text = text;
  return read_filein_deal(&ctx, 0, deal) == 1;
}

bool list_dealfile_contents(const char* path, void (*take_entry)(const DealListEntry& entry)) {
  filein_context ctx;
  init_filein_context(&ctx, READ_LIST, read_mode_config);
  if (!open_filein_context(&ctx, path)) return false;
  full_deal deal;
  deal.remarks = nullptr;
  // A deal without a title ends the list, even if more deals follow it.
  while (read_filein_deal(&ctx, 0, &deal) == 1 && deal.title[0]) {
    // The entry points into the local deal, which the next turn overwrites, so take_entry must
    // copy the texts it wants to keep. Player names are filled in for read modes above 1, and
    // names that only state a player type stay empty.
    DealListEntry entry = {deal.title, deal.description, {"", "", "", ""}};
    if (ctx.read_mode > 1)
      for (int seat = 0; seat < 4; seat++)
        if (deal.names[seat][0] && parse_player_type_name(deal.names[seat]) == NONE)
          entry.players[seat] = deal.names[seat];
    take_entry(entry);
  }
  close_filein_context(&ctx);
  return true;
}

int count_dealfile_deals(const char* path) {
  filein_context ctx;
  init_filein_context(&ctx, READ_LIST, read_mode_config);
  // Quiet keeps unknown words out of the log and also out of the keyword table, so a later reading
  // of the file still reports them. A file that cannot be opened counts as 0 deals.
  ctx.quiet = true;
  if (!open_filein_context(&ctx, path)) return 0;
  full_deal deal;
  deal.remarks = nullptr;
  int count = 0;
  while (read_filein_deal(&ctx, 0, &deal) == 1 && deal.title[0]) count++;
  close_filein_context(&ctx);
  return count;
}

// Adds the deal at *line as a second result and leaves *line at the following deal. On failure
// *line gets its old value back, because read_deal_at_line may already have moved it.
bool read_second_result_deal(const char* path, int* line) {
  full_deal deal;
  deal.remarks = nullptr;
  int start = *line;
  if (!read_deal_at_line(path, line, &deal)) {
    *line = start;
    return false;
  }
  add_second_result(&deal, path);
  return true;
}

void reset_filein_state() {
  // With rows at 0 the next lookup fills the table again from the built-in words, so words added
  // or met since then are forgotten.
  rows = 0;
  read_mode_config = 0;
}
