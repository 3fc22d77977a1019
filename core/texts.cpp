// The built-in text table, the text file of the user's language and the
// Polish dialog texts.
#include "core/texts.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/fileutil.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"

namespace {

const int LANGUAGES = 6;

// Columns: English, German, French, Italian, Danish, Polish; null falls back
// to the English text.
const char* const fixed_texts[FIXED_TEXT_COUNT][LANGUAGES] = {
    /*   0 */ {"Deal", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*   1 */ {"Deals", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*   2 */ {"Var", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*   3 */ {"Table", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*   4 */ {"Deal-text", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*   5 */ {"Dealer", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*   6 */ {"Vuln", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*   7 */ {"Vul. ", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*   8 */ {"Contract", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*   9 */ {"Trick-prep", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  10 */ {"Tricks", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  11 */ {"Target", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  12 */ {"Score", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  13 */ {"Scoring", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  14 */ {"Result", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  15 */ {"Pair-Result", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  16 */ {"Rank", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  17 */ {"Nextfile", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  18 */ {"board", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  19 */ {"match", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  20 */ {"Hand", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  21 */ {"Cards", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  22 */ {"card", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  23 */ {"Bids", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  24 */ {"bid", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  25 */ {"Remark", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  26 */ {"Collection", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  27 */ {"Declarer", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  28 */ {"Dummy", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  29 */ {"Player", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  30 */ {"Players", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  31 */ {"role", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  32 */ {"Pair", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  33 */ {"Bidround", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  34 */ {"bidding finished", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  35 */ {"Specified contract", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  36 */ {"playing finished", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  37 */ {"actual play", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  38 */ {"The rubber is finished.", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  39 */ {"Bidding cnv", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  40 */ {"Lead cnv.", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  41 */ {"Signal cnv.", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  42 */ {"Strength", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  43 */ {"Cheating", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  44 */ {"lead", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  45 */ {"sum", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  46 */ {"sum of %s game", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  47 */ {"total MPs", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  48 */ {"first", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  49 */ {"second", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  50 */ {"current", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  51 */ {"total", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  52 */ {"Total", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  53 */ {"Rubbers", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  54 */ {"No current rubber.", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  55 */ {"No results.", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  56 */ {"unknown", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  57 */ {"4 aces", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  58 */ {"honours", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  59 */ {"entered", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  60 */ {"All players passed.", "Alle Spieler passten.", "Tout le monde a pass\xE9" ".", nullptr, nullptr, nullptr},  // passé
    /*  61 */ {"passed out", "durchgepasst", "Passe g\xE9" "n\xE9" "ral", nullptr, nullptr, nullptr},  // général
    /*  62 */ {"passed", "gepasst", "pass\xE9", nullptr, nullptr, nullptr},  // passé
    /*  63 */ {"is", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  64 */ {"one", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  65 */ {"one", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  66 */ {"one", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  67 */ {"made", "erf\xFC" "llte", "a fait", nullptr, nullptr, nullptr},  // erfüllte
    /*  68 */ {"exactly", "genau", "juste", nullptr, nullptr, nullptr},
    /*  69 */ {"with", "mit", "avec", nullptr, nullptr, nullptr},
    /*  70 */ {"overtrick", "\xDC" "berstich", "lev\xE9" "e de mieux", nullptr, nullptr, nullptr},  // Überstich, levée
    /*  71 */ {"overtricks", "\xDC" "berstichen", "surlev\xE9" "es", nullptr, nullptr, nullptr},  // Überstichen, surlevées
    /*  72 */ {"overtricks", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  73 */ {"was set", "hatte", "a chut\xE9", nullptr, nullptr, nullptr},  // chuté
    /*  74 */ {"trick", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  75 */ {"undertrick", "Faller", "chute", nullptr, nullptr, nullptr},
    /*  76 */ {"tricks", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  77 */ {"undertricks", nullptr, "chutes", nullptr, nullptr, nullptr},
    /*  78 */ {"in", "bei", "\xE0", nullptr, nullptr, nullptr},  // à
    /*  79 */ {"slam bonus", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  80 */ {"rubber bonus", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  81 */ {"made doubled", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  82 */ {"made redoubled", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  83 */ {"bonusses of first hands", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  84 */ {"attitude", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  85 */ {"count", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  86 */ {"even", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  87 */ {"odd", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  88 */ {"now", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  89 */ {"higher", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  90 */ {"lower", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  91 */ {"neutral", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  92 */ {"no higher equiv. card", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  93 */ {"no lower equiv. card", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  94 */ {"HP", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  95 */ {"LP", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  96 */ {"TP", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  97 */ {"points", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  98 */ {"number", nullptr, nullptr, nullptr, nullptr, nullptr},
    /*  99 */ {"artificial", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 100 */ {"forcing", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 101 */ {"name", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 102 */ {"trump", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 103 */ {"ace", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 104 */ {"king", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 105 */ {"aces", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 106 */ {"kings", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 107 */ {"keycards", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 108 */ {"from A K", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 109 */ {"4. highest", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 110 */ {"control", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 111 */ {"ctl", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 112 */ {"stopper", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 113 */ {"stp", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 114 */ {"suit", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 115 */ {"Notrump", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 116 */ {"level", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 117 */ {"bid", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 118 */ {"for", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 119 */ {"of", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 120 */ {"No", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 121 */ {"none", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 122 */ {"Non", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 123 */ {"none", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 124 */ {"active", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 125 */ {"and", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 126 */ {"or", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 127 */ {"not", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 128 */ {"select", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 129 */ {"log file from", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 130 */ {"Description", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 131 */ {"no description", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 132 */ {"File", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 133 */ {"Folder", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 134 */ {"folder", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 135 */ {"to local folder", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 136 */ {"mask", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 137 */ {"Server", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 138 */ {"Client", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 139 */ {"deal file", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 140 */ {"deal files", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 141 */ {"log files", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 142 */ {"all files", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 143 */ {"Search deal file", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 144 */ {"Search editor program", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 145 */ {"Ok", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 146 */ {"&Ok", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 147 */ {"Cancel", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 148 */ {"&Cancel", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 149 */ {"Yes", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 150 */ {"No", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 151 */ {"Info", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 152 */ {"", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 153 */ {"", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 154 */ {"", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 155 */ {"", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 156 */ {"", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 157 */ {"", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 158 */ {"if", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 159 */ {"end-if", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 160 */ {"case", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 161 */ {"bid-sequence", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 162 */ {"card-sequence", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 163 */ {"tricks-played", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 164 */ {"play-state", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 165 */ {"before", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 166 */ {"after", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 167 */ {"after dealing", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 168 */ {"start bidding", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 169 */ {"end bidding", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 170 */ {"after lead", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 171 */ {"after play", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 172 */ {"read-mode", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 173 */ {"export time", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 174 */ {"expiration time", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 175 */ {"started", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 176 */ {"done", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 177 */ {"finished", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 178 */ {"pass of a forcing bid", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 179 */ {"pass of an artificial bid", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 180 */ {"pass of a take out double", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 181 */ {"pass of a poor contract", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 182 */ {"underbid by about %d points", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 183 */ {"overbid by about %d points", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 184 */ {"should be", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 185 */ {"should have at least %d cards", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 186 */ {"also at least %d.", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 187 */ {"should have at most %d card(s)", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 188 */ {"also at most %d.", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 189 */ {"unsuitable distribution", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 190 */ {"wrong response", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 191 */ {"misdescription (%d)", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 192 */ {"must stop \\s%c", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 193 */ {"should stop \\s%c", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 194 */ {"should at least half stop \\s%c", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 195 */ {"missing 2. round control of \\s%c", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 196 */ {"missing 1. round control of \\s%c", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 197 */ {"shown", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 198 */ {"have", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 199 */ {"shows", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 200 */ {"denies", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 201 */ {"better", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 202 */ {"by ", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 203 */ {"achievable", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 204 */ {"showplay", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 205 */ {"load-play", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 206 */ {"Level", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 207 */ {"wrong", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 208 */ {"warning", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 209 */ {"no information yet", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 210 */ {"Info", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 211 */ {"Action", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 212 */ {"Question", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 213 */ {"Warning", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 214 */ {"Error", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 215 */ {"Breakdown", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 216 */ {"Missing!", "Fehlt!", "Manque!", "Persa!", "Mangler!", "Brakuj\xB9" "cy!"},  // Brakujący
};

const char* const missing_words[LANGUAGES] = {
    "Missing!", "Fehlt!", "Manque!", "Persa!", "Mangler!",
    "Brakuj\xB9" "cy!",  // Brakujący
};

const int LINE_MAX = 1024;
const int POOL_SIZE = 28000;
const int POOL_SIZE_POLISH = 32000;

struct TextState {
  const char* texts[TEXT_FILE_COUNT + 1];
  DialogTextItem* dialogs[DIALOG_TEXT_IDS];
  char* pool;
  int pool_size;
  int pool_used;
  TextFormatCheck check;
};
TextState state;

char fixed_buffer[256];
char text_buffer[256];
char ampersand_buffer[LINE_MAX];
char ellipsis_buffer[LINE_MAX];

int language() {
  int l = get_language();
  return l >= 0 && l < LANGUAGES ? l : 0;
}

const char* missing_word() {
  const char* w = missing_words[language()];
  return w && *w ? w : missing_words[0];
}

void copy_cut(char* out, const char* text, int length) {
  int n = (int)strlen(text);
  if (n > length) n = length;
  memcpy(out, text, n);
  out[n] = 0;
}

// Takes bytes from the string pool, aligned for pointers; null when full.
void* take_pool(int bytes, int align) {
  if (!state.pool) {
    state.pool_size = language() == 5 ? POOL_SIZE_POLISH : POOL_SIZE;
    state.pool = (char*)mem_alloc(state.pool_size, "string");
    state.pool_used = 0;
  }
  int start = (state.pool_used + align - 1) / align * align;
  if (start + bytes > state.pool_size) {
    log_message(LOG_SYSERR, "no more string space\n");
    return nullptr;
  }
  state.pool_used = start + bytes;
  return state.pool + start;
}

char* store_text(const char* text) {
  int n = (int)strlen(text) + 1;
  char* p = (char*)take_pool(n, 1);
  if (p) memcpy(p, text, n);
  return p;
}

// Reads one line of at most LINE_MAX - 1 characters; the rest of a longer
// line is passed over. False at the end of the file.
bool read_line(FILE* file, char* line) {
  if (!fgets(line, LINE_MAX, file)) return false;
  size_t n = strlen(line);
  if (n == LINE_MAX - 1 && line[n - 1] != '\n') {
    int c;
    while ((c = fgetc(file)) != EOF && c != '\n') {
    }
  }
  return true;
}

void apply_escapes(char* line) {
  char* out = line;
  for (const char* p = line; *p; p++) {
    if (*p == '\\' && p[1]) {
      p++;
      *out++ = *p == 'n' ? '\n' : *p;
    } else {
      *out++ = *p;
    }
  }
  *out = 0;
}

void load_string_line(char* line, const char* path, int number) {
  char original[LINE_MAX];
  strcpy(original, line);
  apply_escapes(line);
  if (strlen(line) < 4) return;
  char field[24];
  snprintf(field, sizeof field, "%.20s", line);
  char* id_end;
  long value = strtol(field, &id_end, 10);
  int id = value < -100000 ? -100000 : value > 100000 ? 100000 : (int)value;
  char* p = line + (id_end - field);
  if (id < 1 || id > TEXT_FILE_COUNT) {
    log_message(LOG_SYSERR, "wrong string id (%d): file %s line %d\n%s", id, path, number,
                original);
    return;
  }
  if (state.texts[id]) {
    log_message(LOG_SYSERR, "duplicate string id (%d): file %s line %d\n%s", id, path, number,
                original);
    return;
  }
  while (*p == ' ' || *p == '\t' || *p == ',') p++;
  if (*p == '"') p++;
  char* end = p + strlen(p);
  while (end > p && (end[-1] == '\n' || end[-1] == '\r' || end[-1] == ' ')) end--;
  if (end > p && end[-1] == '"') end--;
  *end = 0;
  if (!*p) {
    log_message(LOG_SYSERR, "empty string: file %s line %d\n%s", path, number, original);
    return;
  }
  char conversions[LINE_MAX];
  if (!get_text_conversions(p, conversions, sizeof conversions) ||
      (state.check && !state.check(id, conversions))) {
    log_message(LOG_SYSERR, "unusable placeholders in string id (%d): file %s line %d\n%s", id,
                path, number, original);
    return;
  }
  state.texts[id] = store_text(p);
}

// A decimal number, held within the int range.
int read_number(const char* p) {
  long v = strtol(p, nullptr, 10);
  return v > 1000000000L ? 1000000000 : v < -1000000000L ? -1000000000 : (int)v;
}

void load_dialog_line(char* line, const char* path, int number) {
  if (line[0] == '#' || strlen(line) < 3) return;
  char* p = line;
  int dialog = read_number(p);
  while (*p && *p != ' ') p++;
  if (dialog < 0 || dialog >= DIALOG_TEXT_IDS) {
    log_message(LOG_SYSERR, "wrong dialog id (%d): file %s line %d\n%s", dialog, path, number,
                line);
    return;
  }
  while (*p == ' ') p++;
  int item = read_number(p);
  while (*p && *p != ' ' && *p != '\n') p++;
  if (*p) p++;  // the one character after the item id
  char* end = p + strlen(p);
  if (end > p && end[-1] == '\n') end--;
  if (end > p && end[-1] == '\r') end--;
  *end = 0;
  if (!*p) {
    log_message(LOG_SYSERR, "empty string: file %s line %d\n%s", path, number, line);
    return;
  }
  const char* text = store_text(p);
  DialogTextItem* entry = (DialogTextItem*)take_pool(sizeof(DialogTextItem),
                                                     alignof(DialogTextItem));
  if (!entry) return;
  entry->item_id = item;
  entry->text = text;
  entry->next = nullptr;
  DialogTextItem** tail = &state.dialogs[dialog];
  for (; *tail; tail = &(*tail)->next) {
    if ((*tail)->item_id == item)
      log_message(LOG_SYSERR, "-- duplicate item: dialog %d item %d\n", dialog, item);
  }
  *tail = entry;
}

void load_dialog_file() {
  char path[PATH_MAX_LEN];
  char name[64];
  snprintf(name, sizeof name, "LIB/STRINGS/ZT-D-%c.INP", get_language_letter(5));
  snprintf(path, PATH_MAX_LEN, "%s/%s", get_install_dir(), name);
  FILE* file;
  if (!open_file(&file, path, "r", false)) {
    log_message(LOG_SYSERR, "cannot open file %s\n", path);
    return;
  }
  char line[LINE_MAX];
  for (int number = 1; read_line(file, line); number++) {
    if (line[0] == '\n' || line[0] == '\r') continue;
    load_dialog_line(line, path, number);
  }
  fclose(file);
}

}  // namespace

bool get_text_conversions(const char* text, char* out, int size) {
  int used = 0;
  for (const char* p = text; *p; p++) {
    if (*p != '%') continue;
    p++;
    if (*p == '%') continue;
    while (*p && strchr("-+ #0", *p)) p++;
    while (isdigit((unsigned char)*p)) p++;
    bool is_long = *p == 'l';
    if (is_long) p++;
    if (!*p || !strchr(is_long ? "du" : "diuxXcs", *p)) return false;
    if (used + 3 > size) return false;
    if (is_long) out[used++] = 'l';
    out[used++] = *p;
  }
  if (size > 0) out[used] = 0;
  return size > 0;
}

void set_text_format_check(TextFormatCheck check) { state.check = check; }

const char* get_fixed_text(int n) {
  if (n < 0 || n >= FIXED_TEXT_COUNT) return missing_word();
  const char* text = fixed_texts[n][language()];
  return text && *text ? text : fixed_texts[n][0];
}

const char* get_fixed_text_label(int n) {
  snprintf(fixed_buffer, sizeof fixed_buffer, "%s%s", get_fixed_text(n),
           language() == 2 ? " :" : ":");
  return fixed_buffer;
}

const char* get_fixed_text_padded(int n, int width) {
  if (width > (int)sizeof fixed_buffer - 1) width = sizeof fixed_buffer - 1;
  snprintf(fixed_buffer, sizeof fixed_buffer, "%-*s", width < 0 ? 0 : width, get_fixed_text(n));
  return fixed_buffer;
}

const char* get_fixed_text_upper(int n) {
  copy_cut(fixed_buffer, get_fixed_text(n), sizeof fixed_buffer - 1);
  for (char* p = fixed_buffer; *p; p++) *p = (char)toupper((unsigned char)*p);
  return fixed_buffer;
}

const char* get_text_by_id(int n) {
  return copy_text_by_id(n, text_buffer, sizeof text_buffer - 1);
}

char* copy_text_by_id(int n, char* buffer, int length) {
  if (length < 0) length = 0;
  const char* text = n >= 1 && n <= TEXT_FILE_COUNT ? state.texts[n] : nullptr;
  if (text) {
    copy_cut(buffer, text, length);
  } else if (length < 20) {
    char number[24];
    snprintf(number, sizeof number, "%d??", n);
    copy_cut(buffer, number, length);
  } else if (n == 77) {
    copy_cut(buffer, "cannot open the file %s", length);
  } else {
    snprintf(buffer, length + 1, "text %d %s", n, missing_word());
  }
  return buffer;
}

char* format_text_with_name(char* buffer, int n, const char* name, int length) {
  if (length <= 0) return buffer;
  char text[256];
  copy_text_by_id(n, text, sizeof text - 1);
  if (!name) {
    copy_cut(buffer, text, length - 1);
    return buffer;
  }
  int used = 0;
  int name_length = (int)strlen(name);
  for (const char* p = text; *p && used < length - 1; p++) {
    if (p[0] == '%' && p[1] == 's') {
      int take = name_length < length - 1 - used ? name_length : length - 1 - used;
      memcpy(buffer + used, name, take);
      used += take;
      p++;
    } else {
      buffer[used++] = *p;
    }
  }
  buffer[used] = 0;
  return buffer;
}

const char* strip_first_ampersand(const char* text) {
  const char* amp = strchr(text, '&');
  if (!amp) {
    copy_cut(ampersand_buffer, text, LINE_MAX - 1);
    return ampersand_buffer;
  }
  int before = (int)(amp - text);
  if (before > LINE_MAX - 1) before = LINE_MAX - 1;
  memcpy(ampersand_buffer, text, before);
  copy_cut(ampersand_buffer + before, amp + 1, LINE_MAX - 1 - before);
  return ampersand_buffer;
}

const char* strip_ampersands(const char* text) {
  int used = 0;
  for (const char* p = text; *p && used < LINE_MAX - 1; p++) {
    if (*p == '&') {
      if (p[1] != '&') continue;
      p++;
    }
    ampersand_buffer[used++] = *p;
  }
  ampersand_buffer[used] = 0;
  return ampersand_buffer;
}

const char* append_ellipsis(const char* text) {
  snprintf(ellipsis_buffer, sizeof ellipsis_buffer, "%s...", text);
  return ellipsis_buffer;
}

DialogTextItem* get_dialog_texts(int dialog_id) {
  if (dialog_id < 0 || dialog_id >= DIALOG_TEXT_IDS) {
    log_message(LOG_DEBUG, "- invalid dialog_id %d\n", dialog_id);
    return nullptr;
  }
  return state.dialogs[dialog_id];
}

char* make_text_file_path(char* buffer, int language) {
  char name[64];
  snprintf(name, sizeof name, "LIB/STRINGS/ZT-S-%c.INP", get_language_letter(language));
  snprintf(buffer, PATH_MAX_LEN, "%s/%s", get_install_dir(), name);
  return buffer;
}

int load_text_files() {
  char path[PATH_MAX_LEN];
  make_text_file_path(path, language());
  FILE* file;
  if (!open_file(&file, path, "r", false)) {
    log_message(LOG_SYSERR, "cannot open file %s\n", path);
    return 1;
  }
  char line[LINE_MAX];
  for (int number = 1; read_line(file, line); number++) {
    if (line[0] == '\n' || line[0] == '\r' || line[0] == '#' || line[0] == 0) continue;
    load_string_line(line, path, number);
  }
  fclose(file);
  if (language() == 5) load_dialog_file();
  return 0;
}

void reset_texts_state() {
  if (state.pool) mem_free(state.pool);
  state = TextState();
}
