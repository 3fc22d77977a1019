// Letters and names of seats, cards, strains and game options, the fixed
// letters of files and network lines, and the language state.
#include "core/letters.h"

#include <cstdio>
#include <cstring>

#include "core/auction.h"
#include "core/fileutil.h"
#include "core/language_tables.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/texts.h"

namespace {

// Converts seats, cards, strains and game options to letters or words and back, using either fixed
// letters or the table row of the current language, and writes dates and deal diagrams with them.
// The language-dependent functions read g_lang through lang(), so one switch of the index changes
// them together. While a file is read or written, the index holds the file's language and the
// user's choice waits in the saved fields. end_file_language or settle_language brings that choice
// into effect. Functions that trim or build text return a thread-local buffer, which the next call
// of the same function in that thread overwrites.
struct LanguageState {
  // Row of LANGUAGE_TABLES in use. lang() indexes with it unchecked, so whatever writes it must
  // keep it within 0 to 5.
  int index;
  // Set apart from 0 only for English by set_language: 1 for a US region, 4 for CA, 2 by default,
  // or the number given as its second value.
  int variant;
  // The language that returns when the file language ends. set_language stores its choice here and
  // not in index.
  int saved_index;
  int saved_variant;
  // True while index holds a file's language. It is a flag and not a counter, so nested begin
  // calls are ended by the first end call.
  bool file_language;
  // Whether the last set_language call recognised its value; when false, settle_language chooses
  // by system_id instead.
  bool configured;
  unsigned system_id;
};

LanguageState g_lang = {0, 0, 0, 0, false, false, 0};
// The time format_date uses when it gets none; valid only while g_log_open_time_set is true.
struct tm g_log_open_time;
bool g_log_open_time_set = false;

const LanguageTable& lang() { return LANGUAGE_TABLES[g_lang.index]; }

int upper(int c) {
  // Brings a negative char into 0 to 255. Only a to z are raised below, so an accented small
  // letter such as 0xF8 stays as it is and does not match its capital 0xD8.
  c &= 0xff;
  return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

// Position of the upper-cased letter in the string; -1 when not there (the
// terminating zero never matches).
int find_letter(const char* letters, int c) {
  c = upper(c);
  // strchr would find the string's terminator for zero and answer the string length as if it were
  // a valid position.
  if (c == 0) return -1;
  // When a letter occurs twice in the string, the first position wins.
  const char* p = strchr(letters, c);
  return p ? (int)(p - letters) : -1;
}

// The count is the only bound, so it must not exceed the length of the string passed.
char letter_at(const char* letters, int index, int count) {
  return (index >= 0 && index < count) ? letters[index] : '?';
}

// Copy into buffer with trailing blanks removed; the first character stays.
const char* trimmed(char* buffer, size_t size, const char* text) {
  // Text longer than the buffer is cut, so each caller's buffer must hold its longest padded name
  // and the zero.
  snprintf(buffer, size, "%s", text);
  size_t n = strlen(buffer);
  while (n > 1 && buffer[n - 1] == ' ') buffer[--n] = 0;
  return buffer;
}

// Answers a pointer into the table, not a copy; an index outside 0 to count - 1 gives the caller's
// placeholder.
const char* pick(const char* const* names, int index, int count, const char* unknown) {
  return (index >= 0 && index < count) ? names[index] : unknown;
}

// The position is the rank: '2' is 0, 'T' is 8 and 'A' is 12. 'Y' at 13 lies beyond the ranks that
// parse_card_text accepts.
const char FIXED_RANKS[] = "23456789TJQKAY";
// Positions 0 to 3 are the suits, 4 is notrump, and 5 to 7 are double, redouble and pass, as in
// the strain words of the tables.
const char FIXED_STRAINS[] = "CDHSNXR-";
const char FIXED_SEATS[] = "NESW";
const char* const LANGUAGE_CODES[6] = {"ENG", "DEU", "FRA", "ITA", "DAN", "POL"};
const char* const LANGUAGE_KEYS[6] = {"eng", "deu", "fra", "ita", "dan", "pol"};

}  // namespace

// ---------------------------------------------------------------- language

int get_language() { return g_lang.index; }
int get_language_variant() { return g_lang.variant; }
bool is_language_configured() { return g_lang.configured; }
bool is_file_language_active() { return g_lang.file_language; }
void set_system_language_id(unsigned id) { g_lang.system_id = id; }
unsigned get_system_language_id() { return g_lang.system_id; }

// Only the first two letters choose the language, so "de", "DEU" and "deutsch" all give German.
// The choice does not show at once: on return the file language is active, and end_file_language
// or settle_language must follow.
void set_language(const char* value, const char* second_value) {
  if (!value) value = "";
  char a = (char)upper(value[0]);
  // The second letter is read only when the first is not the end of the string; the region letters
  // below are guarded the same way.
  char b = a ? (char)upper(value[1]) : 0;
  int index = -1;
  int variant = 0;
  if (a == 'E' && b == 'N') {
    index = LANG_ENGLISH;
    variant = 2;
    if (second_value && *second_value) {
      int n = 0;
      if (sscanf(second_value, "%d", &n) == 1) variant = n;
    }
    // The region is tested after the second value and wins over it: "en-US" with "2" gives variant
    // 1. Other regions leave the variant as it was.
    if (value[2] == '-') {
      char c = (char)upper(value[3]);
      char d = c ? (char)upper(value[4]) : 0;
      if (c == 'U' && d == 'S') variant = 1;
      if (c == 'C' && d == 'A') variant = 4;
    }
  } else if (a == 'D' && b == 'E') {
    index = LANG_GERMAN;
  } else if (a == 'F' && b == 'R') {
    index = LANG_FRENCH;
  } else if (a == 'I' && b == 'T') {
    index = LANG_ITALIAN;
  } else if (a == 'D' && (b == 'A' || b == 'K')) {
    // Danish shares its first letter with German, so the second decides, and both "DA" and "DK"
    // are taken.
    index = LANG_DANISH;
  } else if (a == 'P' && b == 'O') {
    index = LANG_POLISH;
  }
  // An unknown value, also null or empty, parks English but clears configured, so that
  // settle_language can still follow the system language.
  if (index < 0) {
    log_message(LOG_DEBUG, "- unknown language <%s>\n", value);
    index = 0;
    variant = 0;
    g_lang.configured = false;
  } else {
    g_lang.configured = true;
  }
  if (!g_lang.file_language) {
    // The rest of the file is read in the file language; the choice takes
    // effect when it ends.
    g_lang.saved_index = index;
    g_lang.saved_variant = variant;
    g_lang.file_language = true;
    g_lang.index = 0;
    g_lang.variant = 0;
  } else {
    // Inside a file read: the rest of the file stays in the file language
    // and the choice takes effect when the file language ends.
    g_lang.saved_index = index;
    g_lang.saved_variant = variant;
  }
}

void begin_file_language() { begin_written_language(LANG_ENGLISH); }

void begin_written_language(int language) {
  // A second begin would save the file language over the user's choice, and that choice would be
  // lost.
  if (g_lang.file_language) return;
  g_lang.saved_index = g_lang.index;
  g_lang.saved_variant = g_lang.variant;
  g_lang.index = language >= 0 && language < LANGUAGE_COUNT ? language : LANG_ENGLISH;
  g_lang.variant = 0;
  g_lang.file_language = true;
}

void end_file_language() {
  // Without a begin the saved fields may be out of date, so they must not be copied back.
  if (!g_lang.file_language) return;
  g_lang.index = g_lang.saved_index;
  g_lang.variant = g_lang.saved_variant;
  g_lang.file_language = false;
}

// Fixes the language in effect and ends any file language. A recognised set_language choice goes
// first, then the system id; a language whose text file is missing falls back to English.
void settle_language() {
  int index = g_lang.index;
  int variant = g_lang.variant;
  if (!g_lang.configured) {
    // The low ten bits are the primary language and the rest the sublanguage: 0x0409 gives primary
    // 9 and sub 1, English of the United States.
    unsigned primary = g_lang.system_id & 0x3ff;
    unsigned sub = g_lang.system_id >> 10;
    index = LANG_ENGLISH;
    switch (primary) {
      case 6: index = LANG_DANISH; break;
      case 7: index = LANG_GERMAN; break;
      case 12: index = LANG_FRENCH; break;
      case 16: index = LANG_ITALIAN; break;
      case 9:
        // Sublanguages 1 and 4 are the United States and Canada, the same numbers set_language
        // uses for these variants; other kinds of English become 2.
        variant = (sub == 1 || sub == 4) ? (int)sub : 2;
        // Happens only when English comes from the system id; English chosen by set_language
        // leaves this flag alone.
        set_pref_flag(0, PF_MOVED_CARDS, false);
        break;
      // An unlisted primary language stays English and keeps the variant found on entry.
      default: break;
    }
  } else if (g_lang.file_language) {
    // The index belongs to the file at this point, so the user's choice has to come from the saved
    // fields.
    index = g_lang.saved_index;
    variant = g_lang.saved_variant;
  }
  // English is the fallback itself and is taken without looking for its file.
  if (index != LANG_ENGLISH) {
    char path[PATH_MAX_LEN];
    make_text_file_path(path, index);
    if (!file_exists(path)) {
      log_message(LOG_USER, "- text file missing: %s, language English\n", path);
      index = LANG_ENGLISH;
      variant = 2;
    }
  }
  g_lang.index = index;
  g_lang.variant = variant;
  g_lang.file_language = false;
}

// Also forgets the system language id, so it must be set again before settle_language can use it.
void reset_language_state() {
  g_lang = LanguageState{0, 0, 0, 0, false, false, 0};
  g_log_open_time_set = false;
}

// ---------------------------------------------------------------- fixed letters

char rank_letter(int rank) { return letter_at(FIXED_RANKS, rank, 14); }

int rank_letter_to_index(int c) {
  int i = find_letter(FIXED_RANKS, c);
  // A miss is 15, not NONE. A test for rank > 12 therefore rejects both unknown letters and 'Y'.
  return i < 0 ? 15 : i;
}

char strain_letter(int strain) { return letter_at(FIXED_STRAINS, strain, 8); }

int strain_letter_to_index(int c) {
  int i = find_letter(FIXED_STRAINS, c);
  return i < 0 ? NONE : i;
}

// Searches the strain letters but admits suits only: 'N' is 4 for strain_letter_to_index and NONE
// here.
int suit_letter_to_index(int c) {
  int i = find_letter(FIXED_STRAINS, c);
  return (i >= 0 && i <= 3) ? i : NONE;
}

char seat_letter(int seat) { return letter_at(FIXED_SEATS, seat, 4); }

int seat_letter_to_index(int c) {
  int i = find_letter(FIXED_SEATS, c);
  return i < 0 ? NONE : i;
}

int octal_digit_value(int c) { return (c >= '0' && c <= '7') ? c - '0' : NONE; }

bool is_letter(int c) {
  c &= 0xff;
  // Accented letters such as 0xE9 lie in the upper range. The mask above is needed because a
  // signed char holds them as negative numbers.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xFE);
}

const char* pass_text(const char* text) { return text; }

char get_no_yes_letter(int value) { return value ? 'Y' : 'N'; }

// Danish has 'A' at position 4 because 'D' already stands for German.
char get_language_letter(int language) { return letter_at("EDFIAP", language, 6); }
char get_language_letter_lower(int language) { return letter_at("edfiap", language, 6); }

const char* get_language_code(int language) {
  return (language >= 1 && language <= 5) ? LANGUAGE_CODES[language] : LANGUAGE_CODES[0];
}
const char* get_language_folder(int language) { return get_language_code(language); }
const char* get_language_key(int language) {
  return (language >= 1 && language <= 5) ? LANGUAGE_KEYS[language] : LANGUAGE_KEYS[0];
}

// The same byte shows differently in the two code pages: 0xB3 is a Polish letter in 1250 and a
// raised three in 1252.
int get_language_code_page(int language) { return language == LANG_POLISH ? 1250 : 1252; }

// ---------------------------------------------------------------- seats

char lang_seat_letter(int seat) { return letter_at(lang().seat_letters, seat, 4); }

// The answer depends on the current language: 'O' is seat 1 in German but seat 3 in French.
int lang_seat_letter_to_index(int c) {
  int i = find_letter(lang().seat_letters, c);
  return i < 0 ? NONE : i;
}

const char* get_seat_name_padded(int seat) { return pick(lang().seat_name, seat, 4, "????"); }

const char* get_seat_name(int seat) {
  // Holds one name at a time, so two calls within one print statement would show the same seat
  // twice; copy the first result if both are needed.
  thread_local char buffer[16];
  return trimmed(buffer, sizeof buffer, get_seat_name_padded(seat));
}

// ---------------------------------------------------------------- strains, cards

int lang_strain_letter_to_index(int c) {
  int i = find_letter(lang().strain_letters, c);
  return i < 0 ? NONE : i;
}

const char* get_strain_text(int strain) { return pick(lang().strain_text, strain, 8, "??"); }

const char* get_strain_name_padded(int strain) {
  return pick(lang().strain_word, strain, 8, "????? ");
}

const char* get_strain_name(int strain) {
  thread_local char buffer[16];
  return trimmed(buffer, sizeof buffer, get_strain_name_padded(strain));
}

char lang_rank_letter(int rank) { return letter_at(lang().rank_letters, rank, 14); }

int lang_rank_letter_to_index(int c) {
  int i = find_letter(lang().rank_letters, c);
  return i < 0 ? 15 : i;
}

int any_rank_letter_to_index(int c) {
  // The first row that knows the letter decides. That works because no letter stands for different
  // ranks in two rows, which a changed or added row must preserve.
  for (const LanguageTable& table : LANGUAGE_TABLES) {
    int i = find_letter(table.rank_letters, c);
    // Leaves out 'Y' at position 13, so the answer is a real rank or 15.
    if (i >= 0 && i <= 12) return i;
  }
  return 15;
}

// Writes the suit as a small letter and the rank as a capital or digit, in the current language:
// the ace of spades is "pA" in German.
const char* get_card_text(int card) {
  thread_local char buffer[3];
  if (!is_card_code(card)) return "??";
  int c = (unsigned char)get_strain_text(card_suit(card))[0];
  buffer[0] = (char)((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
  buffer[1] = lang_rank_letter(card_rank(card));
  buffer[2] = 0;
  return buffer;
}

// Takes two letters of the current language in either order and ignores what follows. Suit first
// is tried before rank first, which settles ambiguous pairs: Polish "KT" is the ten of diamonds,
// not the king of clubs. English "AS" fails the first reading, as 'A' is no strain, and is found
// by the second.
int parse_card_text(const char* text) {
  if (!text || !text[0] || !text[1]) return NONE;
  int suit = lang_strain_letter_to_index(text[0]);
  int rank = lang_rank_letter_to_index(text[1]);
  if (suit == NONE || rank == 15) {
    rank = lang_rank_letter_to_index(text[0]);
    suit = lang_strain_letter_to_index(text[1]);
  }
  // Notrump, the call letters and 'Y' are known to the lookups, so they are weeded out here:
  // English "NA" reads as strain 4 with an ace and answers NONE.
  if (suit > 3 || rank > 12) return NONE;
  return card_code(rank, suit);
}

// ---------------------------------------------------------------- game options

int parse_view_letter(int c) {
  int i = find_letter(lang().view_letters, c);
  // 99 lies outside the three views, so get_view_name shows question marks for it.
  return i < 0 ? 99 : i;
}

const char* get_view_name(int view) { return pick(lang().view_name, view, 3, "?????????"); }

int parse_cheating_letter(int c) {
  // These letters do not change with the language; their positions match the order of
  // cheating_name in the tables.
  int i = find_letter("NCODSWA", c);
  return i < 0 ? NONE : i;
}

const char* get_cheating_name(int mode) { return pick(lang().cheating_name, mode, 7, "???????"); }

int parse_game_mode_letter(int c) {
  int i = find_letter(lang().game_mode_letters, c);
  // An unknown letter becomes mode 0, so callers cannot tell it from the first mode's own letter.
  return i < 0 ? 0 : i;
}

const char* get_game_mode_name(int mode) {
  return pick(lang().game_mode_name, mode, 3, "??????????");
}

// The two modes differ in letters and in failure. With the language letters an unknown one gives
// 9; the fixed branch has no failure and answers 1 for whatever it does not list. 'P' is 2 by the
// English table but 1 when fixed.
int parse_scoring_letter(int c, bool fixed) {
  if (!fixed) {
    int i = find_letter(lang().scoring_letters, c);
    return i < 0 ? 9 : i;
  }
  c = upper(c);
  if (c == 'B' || c == 'M') return 2;
  if (c == 'C' || c == 'R') return 0;
  return 1;
}

const char* get_scoring_name_padded(int kind, bool fixed) {
  // The fixed names carry no trailing blanks, so they do not line up in columns as the language
  // names do.
  static const char* const FIXED[3] = {"Rubber", "IMP", "MP"};
  return pick(fixed ? FIXED : lang().scoring_name, kind, 3, "???????");
}

const char* get_scoring_name(int kind, bool fixed) {
  thread_local char buffer[24];
  return trimmed(buffer, sizeof buffer, get_scoring_name_padded(kind, fixed));
}

const char* get_scoring_event_name(int kind) { return pick(lang().event_name, kind, 3, "???????"); }

// Uses fixed letters in every language, the same ones get_match_state_letter writes; 'N' and
// unknown letters give state 0.
int parse_match_state_letter(int c) {
  switch (upper(c)) {
    case 'I': return 1;
    case 'A': return 2;
    case 'R': return 3;
    case 'F': return 4;
    default: return 0;
  }
}

char get_match_state_letter(int state) { return (state >= 1 && state <= 4) ? "IARF"[state - 1] : 'N'; }

const char* get_match_state_name(int state) {
  return pick(lang().match_state_name, state, 5, lang().match_state_name[0]);
}

int parse_player_type_letter(int c) {
  int i = find_letter(lang().player_type_letters, c);
  return i < 0 ? NONE : i;
}

const char* get_player_type_name_padded(int type) {
  return pick(lang().player_type_name, type, 3, "????????");
}

const char* get_player_type_name(int type) {
  thread_local char buffer[24];
  return trimmed(buffer, sizeof buffer, get_player_type_name_padded(type));
}

// Compares exactly, including case, with the trimmed names of the current language, so "Human" is
// found only while that language says so. The name must not be the pointer from
// get_player_type_name, because the loop overwrites that buffer.
int parse_player_type_name(const char* name) {
  if (!name) return NONE;
  for (int t = 0; t < 3; t++) {
    if (strcmp(name, get_player_type_name(t)) == 0) return t;
  }
  return NONE;
}

int parse_comparison_letter(int c) {
  c = upper(c);
  // Reads the first letter of the words from get_comparison_keyword; whatever is neither 'C' nor
  // 'F' counts as "None".
  return c == 'C' ? 0 : c == 'F' ? 1 : 2;
}

const char* get_comparison_keyword(int comparison) {
  return comparison == 0 ? "Closed" : comparison == 1 ? "File" : "None";
}

const char* get_comparison_name(int comparison) {
  return pick(lang().comparison_name, comparison, 3, lang().comparison_name[2]);
}

const char* get_deal_file_usage_text(int usage_letter) {
  // Only the capitals 'O' and 'P' are recognised; any other value gets the text for public usage.
  if (usage_letter == 'O') return lang().usage_own;
  if (usage_letter == 'P') return lang().usage_password;
  return lang().usage_public;
}

char get_match_dialog_letter(int state) {
  if (state >= 0 && state <= 6) return lang().match_dialog_letters[state];
  // These three states share one letter in every language; the table string covers only states 0
  // to 6.
  if (state >= 7 && state <= 9) return 'F';
  return '?';
}

// Answers 0 for none, 1 for N/S, 2 for E/W and 3 for all, judging by the first letter and
// sometimes the second. The order of the tests matters, since one letter can begin different
// words. Null, empty and unknown text give 0.
int parse_vulnerability(const char* text, bool fixed) {
  if (!text) return 0;
  int c = upper(text[0]);
  int second = c ? upper(text[1]) : 0;
  if (c == '-' || c == 'L') return 0;
  if (c == 'A' || c == 'B' || c == 'T') return 3;
  // "None" (and its words) in both modes; "NS" and a plain N are N/S.
  if (c == 'N') return (second == 'O' || second == 'E') ? 0 : 1;
  // Must come before the seat lookup: "Obie" means both sides, while a German 'O' alone is the
  // east seat and gives 2.
  if (!fixed && c == 'O' && second == 'B') return 3;
  if (c == 'E') return 2;
  // Finds sides named by a local seat letter, such as "O/W" in German, which gives 2. The current
  // language is used here in fixed mode too.
  int seat = lang_seat_letter_to_index(c);
  if (seat == NORTH) return 1;
  if (seat == EAST) return 2;
  return 0;
}

const char* get_vulnerability_name(int v, bool fixed) {
  static const char* const FIXED[4] = {"None", "NS", "EW", "All"};
  if (v < 0 || v > 3) return "????";
  if (fixed) return FIXED[v];
  // Shows dashes instead of the language's own word; parse_vulnerability reads a leading '-' back
  // as 0.
  if (v == 0) return "---  ";
  return lang().vulnerability_name[v];
}

int parse_side_letter(int c) {
  int i = find_letter(lang().side_letters, c);
  return i < 0 ? NONE : i;
}

const char* get_side_name(int side) {
  thread_local char buffer[8];
  if (side != 0 && side != 1) return "???";
  // The side names are entries 1 and 2 of the vulnerability names, hence the shift by one: side 0
  // reads "N/S".
  return trimmed(buffer, sizeof buffer, lang().vulnerability_name[side + 1]);
}

int parse_contract_type_letter(int c) {
  c = upper(c);
  return c == 'S' ? 0 : c == 'N' ? 1 : NONE;
}

const char* get_contract_type_name_padded(int type) {
  return pick(lang().contract_type_name, type, 2, "????");
}

const char* get_contract_type_name(int type) {
  thread_local char buffer[12];
  return trimmed(buffer, sizeof buffer, get_contract_type_name_padded(type));
}

int parse_file_read_mode_letter(int c) {
  int i = find_letter(lang().file_read_mode_letters, c);
  // An unknown letter selects mode 1, not mode 0 as for the game mode.
  return i < 0 ? 1 : i;
}

char get_file_read_mode_letter(int mode) { return letter_at(lang().file_read_mode_letters, mode, 5); }

const char* get_file_read_mode_name(int mode) {
  return pick(lang().file_read_mode_name, mode, 5, "???");
}

char get_count_letter() { return lang().count_letter; }
char get_attitude_letter() { return lang().attitude_letter; }
char get_none_letter() { return lang().none_letter; }
char get_honour_letter() { return lang().honour_letter; }
char get_lead_letter() { return lang().lead_letter; }
char get_partner_letter() { return lang().partner_letter; }

char get_declarer_letter() {
  // Comes from the fixed texts and not from the language table, so the text may be absent and is
  // tested for null.
  const char* text = get_fixed_text(27);
  return text ? text[0] : '?';
}

const char* get_game_forcing_abbrev() { return lang().game_forcing; }

// ---------------------------------------------------------------- dates

void set_log_open_time(const struct tm* time) {
  if (time) {
    g_log_open_time = *time;
    g_log_open_time_set = true;
  } else {
    g_log_open_time_set = false;
  }
}

// Style 'C' writes two-digit year, month name and day without separators. 'L' writes the date, 'E'
// adds hours and minutes, and 'S' adds seconds as well. For day 5 of tm_mon 2 the date starts
// "Mar/05" in English and "05.Mar" in the other languages.
const char* format_date(const struct tm* time, char style) {
  thread_local char buffer[64];
  buffer[0] = 0;
  if (!time) {
    if (!g_log_open_time_set) {
      // The clock is read once and kept, so later calls without a time give this same moment and
      // not the current one.
      time_t now = ::time(nullptr);
      localtime_r(&now, &g_log_open_time);
      g_log_open_time_set = true;
    }
    time = &g_log_open_time;
  }
  int mon = time->tm_mon;
  const char* month = (mon >= 0 && mon < 12) ? lang().month[mon] : "???";
  int year = time->tm_year + 1900;
  switch (style) {
    case 'C':
      snprintf(buffer, sizeof buffer, "%02d%s%02d", year % 100, month, time->tm_mday);
      return buffer;
    case 'L':
    case 'E':
    case 'S': {
      int n;
      if (g_lang.index == LANG_ENGLISH)
        n = snprintf(buffer, sizeof buffer, "%s/%02d/%04d", month, time->tm_mday, year);
      else
        n = snprintf(buffer, sizeof buffer, "%02d.%s.%04d", time->tm_mday, month, year);
      // snprintf answers the length it wanted to write, which can exceed the buffer; without this
      // test the remaining size would wrap to a huge number.
      if (style != 'L' && n > 0 && n < (int)sizeof buffer)
        n += snprintf(buffer + n, sizeof buffer - n, "-%02d:%02d", time->tm_hour, time->tm_min);
      if (style == 'S' && n > 0 && n < (int)sizeof buffer)
        snprintf(buffer + n, sizeof buffer - n, ",%02d", time->tm_sec);
      return buffer;
    }
    default:
      // An unknown style gives the empty string set at the top.
      return buffer;
  }
}

// ---------------------------------------------------------------- diagram

namespace {

// One suit of a hand: rank letters highest first, each followed by a blank,
// or "-" when empty; answers the number of cards.
int format_suit(char* out, size_t size, const byte suit[14]) {
  size_t n = 0;
  int count = 0;
  out[0] = 0;
  for (int rank = 12; rank >= 0; rank--) {
    // Any value other than zero counts as a held card; position 13 of the row is not read.
    if (!suit[rank]) continue;
    // Leaves room for letter, blank and terminating zero. A card that does not fit is still
    // counted; thirteen cards need 26 characters, well within the 40 of the callers.
    if (n + 3 < size) {
      out[n++] = lang_rank_letter(rank);
      out[n++] = ' ';
      out[n] = 0;
    }
    count++;
  }
  if (count == 0) snprintf(out, size, "-");
  return count;
}

void log_side_hand(int channel, const byte hand[4][14], const char* indent) {
  char cards[40];
  for (int suit = SPADES; suit >= CLUBS; suit--) {
    format_suit(cards, sizeof cards, hand[suit]);
    log_message(channel, "%s  :                  %s\n", indent, cards);
  }
}

}  // namespace

void log_deal_hands(int channel, const byte hands[4][4][14], const char* indent) {
  // Testing the channel first saves formatting the whole deal when nothing would be logged.
  if (!hands || !is_log_channel_on(channel)) return;
  if (!indent) indent = "";
  log_side_hand(channel, hands[NORTH], indent);
  char west[40], east[40];
  for (int suit = SPADES; suit >= CLUBS; suit--) {
    int count = format_suit(west, sizeof west, hands[WEST][suit]);
    format_suit(east, sizeof east, hands[EAST][suit]);
    // Each card takes two columns, so the blanks fill West's part up to 26 and East starts in
    // line: four cards take 8 and get 18 blanks.
    log_message(channel, "\n%s  :   %s%s    %s", indent, west,
                repeat_char(' ', 2 * (13 - count)), east);
  }
  log_message(channel, "\n");
  log_side_hand(channel, hands[SOUTH], indent);
}
