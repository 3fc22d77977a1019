// Play parameters: the compiled-in table, reads for the selected side,
// configuration lines and parameter files, and their settings-line texts.
#include "play/play_params.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/fileutil.h"
#include "core/letters.h"
#include "core/log.h"

namespace {

// Keeps a table of named weights with one default and separate N/S and E/W values, and answers
// reads by row number for the side chosen beforehand. A parameter file is split into words, and
// each name and value pair goes to the setter, which finds the row by name. Defaults stay
// untouched by loading, so the text functions can report what differs from them. The table and the
// selected side are shared by all callers, so a side must be selected before values are read.
#define P(name, value) {name, value, value, value}
// A row's position is its id, so inserting or moving a row changes what every later id reads. Too
// few entries would still compile, but leave null names for strcmp to read.
play_param rows[PLAY_PARAM_ROWS] = {
    P("NUL", 0), P("LD1_N", 1000), P("LD1_S", 1000), P("LD2_N", 100), P("LD2_S", 100),
    P("LD3_N", -100), P("LD3_S", -100), P("LD4_N", -11), P("LD4_S", -11), P("S01_N", -90),
    P("S01_S", -110), P("S02_N", -110), P("S02_S", -120), P("S03_N", -55), P("S03_S", -55),
    P("TM0_N", 1100), P("TM0_S", 1000), P("OP0_N", 550), P("OP0_S", 550), P("TU0", 4000),
    P("TU1", 1000), P("TU2", 1100), P("TU3", 300), P("TU5", -400), P("TU6", -800),
    P("TT0_N", 1100), P("TT0_S", 1100), P("TT1_N", -1100), P("TT1_S", -1100), P("TT2", -2000),
    P("TH1", -100), P("TH2", 100), P("TA1", 450), P("TA2", 280), P("TAP", 0),
    P("RU1", -1000), P("RU2", 1000), P("J_TRUMP_01", 5), P("J_TRUMP_02", 10), P("J_TRUMP_03", 5),
    P("J_TRUMP_04", 25), P("J_TRUMP_05", 5), P("J_SUIT_ISO_01", 10), P("J_SUIT_ISO_02", 10),
    P("J_SUIT_LONG_01", 8), P("J_SUIT_LONG_02", 5), P("J_SUIT_LONG_03", 15), P("J_SUIT_LONG_04", 10),
    P("J_SUIT_LONG_05", 10), P("J_SUIT_LONG_06", 5), P("J_SUIT_LONG_07", 5), P("J_SUIT_LONG_08", 5),
    P("J_SUIT_SHORT_01", 10), P("J_SUIT_SHORT_02", 10), P("J_TT_01", 12), P("J_TT_02", 7),
    P("J_SUIT_STRONG_01", 10), P("J_SUIT_STRONG_02", 10), P("J_SUIT_STRONG_03", 10),
    P("J_SUIT_STRONG_04", 10), P("J_TRY_LOW", 20), P("J_RETURN_PARTNER", 4), P("J_PLAY_TRUMP", 8),
    P("J_CASH_SETTING_S", 20), P("J_CASH_SETTING_NT", 100), P("J_UNDERLEAD_01", 7),
    P("J_UNDERLEAD_02", 7), P("J_UNCLEAR_01", 7), P("J_UNCLEAR_02", 5), P("J_UNCLEAR_03", 5),
    P("J_UNCLEAR_04", 5), P("J_UNCLEAR_05", 14), P("J_UNCLEAR_06", 1), P("J_UNCLEAR_07", 10),
    P("J_UNCLEAR_10", 7), P("J_UNCLEAR_11", 4), P("J_UNCLEAR_12", 5), P("J_UNCLEAR_13", 6),
    P("J_UNCLEAR_14", 6), P("J_UNCLEAR_15", 8), P("J_UNCLEAR_16", 3), P("J_UNCLEAR_17", 7),
    P("J_UNCLEAR_18", 3), P("J_UNCLEAR_19", 3), P("J_UNCLEAR_20", 6), P("J_LAST_OWN_01", 10),
    P("J_LAST_OWN_02", 10), P("J_LAST_OPP_01", 8), P("J_LAST_OPP_02", 8), P("J_LOW_VARI", 5),
    P("J_POS4_WIN_LOW_01", 12), P("J_POS4_WIN_LOW_02", 12), P("J_POS4_DUCK_01", 8),
    P("J_POS4_DUCK_02", 16), P("J_POS4_DUCK_03", 20), P("J_POS3_FINESS_01", 10),
    P("J_POS3_FINESS_02", 10), P("J_POS3_NOT_OVERTAKE", 20), P("J_POS2_TR1_CHEAP_WIN_01", 10),
    P("J_POS2_TR1_CHEAP_WIN_02", 10), P("J_POS2_DUCK_01", 16), P("J_POS2_DUCK_02", 24),
    P("J_POS2_DUCK_03", 16), P("J_DECEPT_01", 18), P("J_DECEPT_02", 18), P("J_AVOID_THROW_01", 10),
    P("J_AVOID_THROW_02", 10), P("J_RUFF_AVOID_01", 10), P("J_RUFF_AVOID_02", 10), P("J_RUFF_01", 10),
    P("J_RUFF_02", 10), P("J_UNDERRUFF_01", 10), P("J_UNDERRUFF_02", 30), P("J_DISCARD_WEAK", 3),
    P("J_DISCARD_LONG_01", 10), P("J_DISCARD_LONG_02", 7), P("J_DISCARD_HOLD", 10),
    P("J_DISCARD_SIGNAL_ACE", 8), P("J_DISCARD_WRONG_SIGNAL", 10), P("NEW", 0)};
#undef P

int param_side = 0;

// Refuses the placeholder row 0 but accepts the last row, NEW.
bool valid_id(int id) { return id >= 1 && id < PLAY_PARAM_ROWS; }

// A space is not a separator, so the gap between a colon and a quote comes out as a token of its
// own.
const char kSeparators[] = "\":{},\t\r\n";

}  // namespace

// Accepts row 0, unlike get_p_param. The pointer leads into the live table, so later changes show
// through it.
const play_param* get_play_param_row(int id) { return id >= 0 && id < PLAY_PARAM_ROWS ? &rows[id] : nullptr; }

void select_param_side(int side) { param_side = side ? 1 : 0; }

// An invalid id is logged and answers 0, which the caller can't tell from a row whose value is 0.
int get_p_param(int id) {
  if (!valid_id(id)) {
    log_message(LOG_SYSERR, "p-param param %d invalid\n", id);
    return 0;
  }
  return param_side ? rows[id].value_ew : rows[id].value_ns;
}

// Also selects N/S again, so a caller working for E/W must select its side afterwards.
void reset_play_params() {
  for (play_param& row : rows) row.value_ns = row.value_ew = row.default_value;
  param_side = 0;
}

// The name must match exactly, capitals included; load_param_file upper-cases its words for this.
// Values have to fit in 16 bits. An unknown name is logged and changes nothing.
void set_one_param_value(int side, const char* name, int value) {
  log_message(LOG_DEBUG, "set_one_param_value for %s: %s = %d\n", get_side_name(side), name, value);
  for (play_param& row : rows) {
    if (strcmp(row.name, name) != 0) continue;
    (side ? row.value_ew : row.value_ns) = (int16_t)value;
    return;
  }
  log_message(LOG_SYSERR, "Unknown playparam <%s>, ignored\n", name);
}

// Reads the file as a stream of words: NAME announces a parameter, and VALUENS or VALUEEW sets it
// for one side. The current name is kept across lines, so values may follow on later lines.
// Nothing is reset first: parameters the file doesn't mention keep their values, and a repeated
// one ends with its last value.
void load_param_file(const char* name) {
  log_message(LOG_DEBUG, "load_param_file %s\n", name ? name : "");
  // A parameter file is named by a plain file name inside the parameter folder.
  char path[PATH_MAX_LEN];
  if (!accept_outside_path(path, sizeof path, "playrule", name, OUTSIDE_NAME)) {
    log_message(LOG_SYSERR, "load_param_file: %s is no file name in playrule, refused\n", name ? name : "");
    return;
  }
  FILE* file = nullptr;
  if (!open_file(&file, path, "r", true)) return;
  char current[160] = "";
  bool name_expected = false;
  char segment[160];
  while (fgets(segment, sizeof segment, file)) {
    char first = segment[0];
    if (first == '\n' || first == '\r' || first == '#' || first == '*') continue;
    int state = TOK_LOAD;
    get_token(segment, kSeparators, &state);
    while (state != TOK_END) {
      const char* token = get_token(nullptr, kSeparators, &state);
      if (state == TOK_END) break;
      // Skipped before name_expected is looked at, so a blank between NAME and its value isn't
      // taken as the name.
      if (!token[0] || token[0] == ' ') continue;
      char word[160];
      int n = 0;
      for (; token[n] && n < 159; n++) word[n] = (char)toupper((unsigned char)token[n]);
      word[n] = 0;
      // Drops the rest of the line, so words inside a comment text can't act as keywords.
      if (strcmp(word, "COMMENT") == 0) break;
      if (strcmp(word, "NAME") == 0) {
        name_expected = true;
      } else if (name_expected) {
        snprintf(current, sizeof current, "%s", word);
        name_expected = false;
      } else if (strcmp(word, "VALUENS") == 0 || strcmp(word, "VALUEEW") == 0) {
        // The sixth letter tells the two keywords apart: N in VALUENS, E in VALUEEW.
        int side = word[5] == 'E' ? 1 : 0;
        const char* value = get_token(nullptr, kSeparators, &state);
        // strtol skips leading blanks and gives 0 for text without a number.
        set_one_param_value(side, current, (int)strtol(value, nullptr, 10));
      }
    }
  }
  fclose(file);
}

// The text lives in a static buffer that the next call overwrites. One non-zero side is enough to
// print both, as in " Rnew N5 E0".
const char* format_param_new() {
  static char text[32];
  const play_param& row = rows[PARAM_NEW];
  if (row.value_ns == 0 && row.value_ew == 0) return "";
  snprintf(text, sizeof text, " Rnew N%d E%d", row.value_ns, row.value_ew);
  return text;
}

// Stops before NEW, which format_param_new reports. The heading waits for the first changed row,
// so an unchanged table writes nothing and answers 0; five changed rows give two lines.
int print_changed_params(FILE* file, char prefix) {
  int written = 0, lines = 0;
  for (int id = 1; id < PARAM_NEW; id++) {
    const play_param& row = rows[id];
    bool ns = row.value_ns != row.default_value, ew = row.value_ew != row.default_value;
    if (!ns && !ew) continue;
    if (written == 0) {
      fprintf(file, "%cParams     :", prefix);
      lines = 1;
    } else if (written % 4 == 0) {
      fprintf(file, "\n%c           :", prefix);
      lines++;
    }
    fprintf(file, " %s", row.name);
    if (ns) fprintf(file, ".NS=%d", row.value_ns);
    if (ew) fprintf(file, ".EW=%d", row.value_ew);
    written++;
  }
  if (written) fprintf(file, "\n");
  return lines;
}

// The limit of 12 is the size of the entry array and holds even if count is larger.
void log_p_param_rules(int channel, const p_param_rule_list* list) {
  for (int i = 0; i < list->count && i < 12; i++) {
    int id = list->entry[i].id;
    log_message(channel, "%s %d ", valid_id(id) ? rows[id].name : "?", list->entry[i].weight);
  }
}

// Adds the weights stored in the list, not the table's values; entries with an invalid id are
// logged and left out.
int16_t sum_p_param_rules(const p_param_rule_list* list) {
  int sum = 0;
  for (int i = 0; i < list->count && i < 12; i++) {
    int id = list->entry[i].id;
    if (!valid_id(id)) {
      log_message(LOG_SYSERR, "p-param (sum): invalid rule %d (i %d)\n", id, i);
      continue;
    }
    sum += list->entry[i].weight;
  }
  return (int16_t)sum;
}
