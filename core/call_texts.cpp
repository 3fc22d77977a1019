// Texts of calls and contracts in the interface language, and their parsing.
#include <cstdio>
#include <cstring>

#include "core/auction.h"
#include "core/game_state.h"
#include "core/language_tables.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/preferences.h"

namespace {

const LanguageTable& lang() { return LANGUAGE_TABLES[get_language()]; }

// The mask turns a char that arrived as a negative int into 128..255; letters outside a..z come
// back as they are.
int upper(int c) {
  c &= 0xff;
  return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Cuts the text to the buffer and drops trailing blanks, but keeps at least one character: a text
// of blanks ends as a single space.
const char* trim_into(char* buffer, size_t size, const char* text) {
  snprintf(buffer, size, "%s", text);
  size_t n = strlen(buffer);
  while (n > 1 && buffer[n - 1] == ' ') buffer[--n] = 0;
  return buffer;
}

// Longest call token that the text parsers take (the call token buffer holds
// 16 characters).
const size_t MAX_CALL_TOKEN = 15;

// Alert value of the mark that follows a call.
int parse_alert_mark(const char* p) {
  if (p[0] == '!' || p[0] == '~') return 1;
  if (p[0] == '(' && p[1] == '!') return 1;
  // An N after the letter adds 2: "[A" gives 1 and "[AN" 3, "[I" or "[S" gives 8 and "[IN" 10. An
  // unknown letter gives 0.
  if (p[0] == '[') {
    int c = upper(p[1]);
    bool n = c && upper(p[2]) == 'N';
    if (c == 'A') return n ? 3 : 1;
    if (c == 'I' || c == 'S') return n ? 10 : 8;
  }
  return 0;
}

// Fills the three outputs and answers NONE, so that a parser can refuse in one return statement.
// The pointers must not be null.
int refuse_call_text(const char* text, const char* why, int* level, int* strain, int* alert) {
  log_message(LOG_SYSERR, "call text <%.20s> refused: %s\n", text, why);
  *level = 0;
  *strain = NONE;
  *alert = 0;
  return NONE;
}

}  // namespace

int call_code_to_index(int call) {
  // Pass, double and redouble by their strain alone (a double may carry the
  // level it doubles); point statements have no index.
  if (is_points_call_code(call)) return 38;
  int strain = call & 15;
  if (strain == STRAIN_PASS) return 35;
  if (strain == STRAIN_DOUBLE) return 36;
  if (strain == STRAIN_REDOUBLE) return 37;
  int level = call_level(call);
  if (level < 1 || level > 7 || strain > NOTRUMP) return 38;
  // Bids fill 0..34, five strains a level: level 3 with strain 2 gives 2 + 2 * 5 = 12. The answer
  // 38 means no index.
  return strain + (level - 1) * 5;
}

// Inverse of call_code_to_index for 0..37: 12 gives level 12 / 5 + 1 = 3 and strain 12 % 5 = 2.
// Index 38 gives NONE, so a point statement does not survive the round trip.
int call_index_to_code(int index) {
  if (index < 0 || index > 37) return NONE;
  if (index == 35) return CALL_PASS;
  if (index == 36) return CALL_DOUBLE;
  if (index == 37) return CALL_REDOUBLE;
  return make_call(index / 5 + 1, index % 5);
}

// Bids and point statements are written to one static buffer that the next of them overwrites, so
// copy the text before asking for another. Pass, double and redouble leave the buffer alone.
const char* get_call_text(int call, char style) {
  static char buffer[32];
  if (call == NONE) return "---";
  if (is_points_call_code(call)) {
    bool wide = style == 'l' || style == 's' || style == 'x';
    snprintf(buffer, sizeof buffer, wide ? "%2d " : "%d", call_code_to_points(call));
    return buffer;
  }
  int strain = call_strain(call);
  const LanguageTable& t = lang();
  if (strain == STRAIN_DOUBLE) {
    if (style == 'Q') return " X ";
    if (style == 'g' || style == 'l') return t.double_word;
    if (style == 'x') return t.double_cell;
    return " x ";
  }
  if (strain == STRAIN_REDOUBLE) {
    if (style == 'Q') return " XX";
    if (style == 'g' || style == 'l') return t.redouble_word;
    if (style == 'x') return t.redouble_cell;
    return " xx";
  }
  if (strain == STRAIN_PASS) {
    if (style == 'Q') return " P ";
    if (style == 'g' || style == 'l') return t.pass_word;
    if (style == 'q') return " p ";
    if (style == 'x') return t.pass_cell;
    return " - ";
  }
  // From here on the call is a bid, and the styles that had their own texts above fold into the
  // bid styles s, p, P and f.
  switch (style) {
    case 'x': case 'l': style = 's'; break;
    case 'q': style = 'p'; break;
    case 'Q': style = 'P'; break;
    case 'g': style = 'f'; break;
    default: break;
  }
  size_t n = 0;
  buffer[n++] = (char)('0' + call_level(call));
  bool compact = style == 'P' || style == 'p' || style == 't' || style == 'h';
  if (!compact && strain != NOTRUMP) buffer[n++] = ' ';
  buffer[n] = 0;
  const char* strain_text = get_strain_text(strain);
  if ((style == 'f' || style == 'h') && strain < NOTRUMP) {
    snprintf(buffer + n, sizeof buffer - n, "\\s%s", strain_text);
  } else {
    snprintf(buffer + n, sizeof buffer - n, "%s", strain_text);
  }
  if (style == 'p') {
    for (char* p = buffer; *p; p++) {
      if (*p >= 'A' && *p <= 'Z') *p = (char)(*p - 'A' + 'a');
    }
  }
  return buffer;
}

// The result lies in this buffer or, for points, NONE and strains above STRAIN_PASS, in that of
// get_call_text; a later call of either function can change it.
const char* get_call_name(int call) {
  static char buffer[40];
  char word[16];
  if (is_points_call_code(call)) return get_call_text(call, 's');
  int strain = call_strain(call);
  int level = call_level(call);
  if (call == NONE || strain > STRAIN_PASS) return get_call_text(call, 's');
  if (strain >= STRAIN_DOUBLE) return trim_into(buffer, sizeof buffer, get_strain_name_padded(strain));
  trim_into(word, sizeof word, get_strain_name_padded(strain));
  int language = get_language();
  if (language == LANG_GERMAN && strain == HEARTS && is_pref_flag(1, PF2_HERZ_STATT_COEUR))
    snprintf(word, sizeof word, "Herz");
  const char* plural = "";
  // English takes "s" from level 2, notrump included; French takes "x" for diamonds, "s" for the
  // other suits and nothing for notrump.
  if (level >= 2) {
    if (language == LANG_ENGLISH) plural = "s";
    if (language == LANG_FRENCH && strain < NOTRUMP) plural = strain == DIAMONDS ? "x" : "s";
  }
  snprintf(buffer, sizeof buffer, "%d %s%s", level, word, plural);
  return buffer;
}

const char* get_call_cell(int call, char style, bool alerted) {
  static char buffer[5];
  const char* text = get_call_text(call, style);
  size_t n = 0;
  for (; n < 3 && text[n]; n++) buffer[n] = text[n];
  for (; n < 4; n++) buffer[n] = ' ';
  buffer[4] = 0;
  // The mark takes the third place when that is blank, else the fourth, which the text never
  // fills: " x " becomes " x~ " and " xx" becomes " xx~".
  if (alerted) buffer[buffer[2] == ' ' ? 2 : 3] = '~';
  return buffer;
}

// Answers level * 16 + strain, or NONE when refused; the output pointers may be null. Text behind
// the call that is no alert mark is ignored: "Pass" is read as "P" with alert 0.
int parse_call_text(const char* text, bool points_mode, int* level_out, int* strain_out,
                    int* alert_out) {
  int dummy_level, dummy_strain, dummy_alert;
  if (!level_out) level_out = &dummy_level;
  if (!strain_out) strain_out = &dummy_strain;
  if (!alert_out) alert_out = &dummy_alert;
  if (!text) return refuse_call_text("", "no text", level_out, strain_out, alert_out);
  if (strlen(text) > MAX_CALL_TOKEN)
    return refuse_call_text(text, "too long", level_out, strain_out, alert_out);
  const char* p = text;
  if (*p == ' ') p++;
  int level = 0;
  int strain = STRAIN_PASS;
  bool done = false;
  if (points_mode || get_game_mode() == 2) {
    // The look at the second character leaves bids to the parser below: "12" is 12 points, but in
    // "1S" a letter follows the digit. A third digit is refused.
    if (is_digit(p[0]) && (p[1] == 0 || p[1] == ' ' || is_digit(p[1]))) {
      int value = p[0] - '0';
      p++;
      if (is_digit(p[0])) {
        value = value * 10 + p[0] - '0';
        p++;
        if (is_digit(p[0])) return refuse_call_text(text, "points", level_out, strain_out, alert_out);
      }
      int code = points_to_call_code(value);
      level = call_level(code);
      strain = call_strain(code);
      done = true;
    } else if (p[0] == '-') {
      p++;
      done = true;
    }
  }
  if (!done) {
    int c = upper(p[0]);
    if (c == '-' || c == 'P') {
      p++;
    } else if (c == 'X') {
      if (upper(p[1]) == 'X') {
        strain = STRAIN_REDOUBLE;
        p += 2;
      } else {
        strain = STRAIN_DOUBLE;
        p++;
      }
    } else {
      if (c < '1' || c > '7') return refuse_call_text(text, "level", level_out, strain_out, alert_out);
      level = c - '0';
      strain = lang_strain_letter_to_index(p[1]);
      if (strain > NOTRUMP) return refuse_call_text(text, "strain", level_out, strain_out, alert_out);
      p += 2;
      // The second letter of "NT" or "SA".
      if (strain == NOTRUMP && is_letter(p[0])) p++;
    }
  }
  *level_out = level;
  *strain_out = strain;
  *alert_out = parse_alert_mark(p);
  return level * 16 + strain;
}

// Three answers besides a bid: 0 for fewer than two characters without the blanks, NONE for an
// unknown strain letter, and CALL_PASS for a text that does not start with a level 1..7.
int parse_contract_text(const char* text, int* multiplier) {
  char packed[16];
  size_t n = 0;
  int dummy;
  if (!multiplier) multiplier = &dummy;
  *multiplier = 1;
  for (const char* p = text ? text : ""; *p && n < 15; p++) {
    if (*p != ' ' && *p != '\t') packed[n++] = *p;
  }
  packed[n] = 0;
  if (n < 2) return 0;
  int code;
  if (packed[0] >= '1' && packed[0] <= '7') {
    int strain = lang_strain_letter_to_index(packed[1]);
    code = strain > NOTRUMP ? NONE : make_call(packed[0] - '0', strain);
  } else {
    code = CALL_PASS;
  }
  for (size_t i = 2; i < n; i++) {
    // "3 NT xx" is packed to "3NTxx"; the scan from index 2 skips the T and takes the multiplier
    // from 1 to 2 to 4. A third x changes nothing.
    if (upper(packed[i]) == 'X' && *multiplier < 4) *multiplier *= 2;
  }
  return code;
}

const char* get_double_mark(int multiplier) {
  switch (multiplier) {
    case 1: return " ";
    case 2: return "x ";
    case 4: return "xx";
    default: return "??";
  }
}

const char* get_doubled_word(int multiplier) {
  if (multiplier == 1) return "";
  if (multiplier != 2 && multiplier != 4) return "???";
  // From level 2 the Italian word is plural and agrees with the strain. Level and strain come from
  // the contract in force, so the multiplier must belong to that contract.
  if (get_language() == LANG_ITALIAN && get_contract_level() >= 2) {
    bool notrump = get_contract_strain() == NOTRUMP;
    if (multiplier == 2) return notrump ? "contrati" : "contrate";
    return notrump ? "surcontrati" : "surcontrate";
  }
  return multiplier == 2 ? lang().doubled : lang().redoubled;
}
