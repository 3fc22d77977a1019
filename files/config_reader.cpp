/*
 * Turns configuration text into settings: a line is split into up to four keys and two values,
 * which then go to process_config_line. Files and texts in memory share that path, but text from
 * outside must first pass is_outside_config_allowed. load_config_files(true) reads the base
 * configuration with reading_init set, which changes the origin letter; with false it applies the
 * other files in a fixed order and ends with the snapshot that later change checks compare with.
 * The rest edits the base file, picks out a file's description and builds paths.
 */
#include "files/config_reader.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "files/config_keys.h"
#include "files/config_record.h"
#include "files/config_writer.h"

namespace {

const char kDataRoot[] = ".";
const char kProgramRoot[] = ".";
bool reading_init = false;

bool is_comment_line(const char* line) {
  return line[0] == '#' || line[0] == '.' || line[0] == '\r' || line[0] == '\n';
}

void copy_field(char* out, size_t size, const char* text) { snprintf(out, size, "%s", text); }

int make_fixed_path(char* out, const char* root, const char* file) {
  snprintf(out, PATH_MAX_LEN, "%s%s", root, file);
  // The index of the last slash is the length of the folder part: "./CONFIG/B-AUTO.CFB" answers 8.
  // The file constant must contain a slash.
  return (int)(strrchr(out, '/') - out);
}

// A bidding system's name: a plain name that fits the system-name field.
bool is_plain_system_name(const char* name) {
  return strlen(name) <= 32 && accept_outside_path(nullptr, 0, "", name, OUTSIDE_NAME);
}

bool read_if_exists(const char* path) {
  FILE* f;
  if (!file_exists(path) || !open_file(&f, path, "r", false)) return false;
  read_config_file(f, path);
  fclose(f);
  return true;
}

}  // namespace

bool is_reading_init_config() { return reading_init; }
char config_origin() { return reading_init ? 'I' : 'U'; }

const char* mask_config_line(const char* line) {
  static char out[512];
  const char* p = line;
  for (; *p; p++)
    if (strncasecmp(p, "password", 8) == 0) break;
  if (!*p) {
    copy_field(out, sizeof out, line);
    return out;
  }
  // Keeps everything through the word itself: in "exchange.password = abc" the word starts at 9,
  // so 17 characters stay and the result is "exchange.password ****". The limit leaves 8 bytes for
  // the mask, a newline and the final zero.
  size_t keep = (size_t)(p - line) + 8;
  if (keep > sizeof out - 8) keep = sizeof out - 8;
  memcpy(out, line, keep);
  strcpy(out + keep, " ****");
  if (strchr(line, '\n')) strcat(out, "\n");
  return out;
}

bool split_config_line(const char* line, ConfigLine* out) {
  memset(out, 0, sizeof *out);
  int state = TOK_FIRST;
  int keys = 0;
  while (true) {
    const char* token = get_token(line, ". \t", &state);
    if (state == TOK_END) return false;
    if (keys > 0 && token[0] == '=') {
      // The equals sign is a token of its own: "gmode=1" and "=1" are not valid.
      if (token[1]) return false;
      // With fewer than four keys the slot after the last one holds "=", so "general.gmode = 1"
      // gives the keys general, gmode and =, with 1 as the first value.
      if (keys < 4) copy_field(out->key[keys], CONFIG_KEY_SIZE, token);
      break;
    }
    // A fifth key or a key of 64 characters or more rejects the line, since a shortened key could
    // match a different one.
    if (keys == 4 || strlen(token) >= (size_t)CONFIG_KEY_SIZE) return false;
    copy_field(out->key[keys++], CONFIG_KEY_SIZE, token);
  }
  const char* value_seps = ". \t\r\n";
  const char* token = get_token(line, value_seps, &state);
  if (state == TOK_END) return true;  // an empty value
  copy_field(out->value1, CONFIG_VALUE_SIZE, token);
  token = get_token(line, value_seps, &state);
  if (state != TOK_END) copy_field(out->value2, CONFIG_VALUE_SIZE, token);
  return true;
}

bool is_outside_config_allowed(const ConfigLine& l) {
  const char* k1 = l.key[0];
  const char* k2 = l.key[1];
  if (strcmp(k1, "memory") == 0) return strcmp(k2, "model") == 0;
  if (strcmp(k1, "strength") == 0 || strcmp(k1, "bidsimul") == 0) return true;
  if (strcmp(k1, "conv") == 0 || strcmp(k1, "convention") == 0) {
    if (strcmp(k2, "bidding") == 0) return is_plain_system_name(l.value1);
    return strcmp(k2, "lead") == 0 || strcmp(k2, "signals") == 0;
  }
  return false;
}

void read_config_file(FILE* file, const char* path) {
  // While the base configuration is read no begin call is made here; load_config_files makes the
  // end call itself after that file.
  bool switched = !reading_init;
  if (switched) begin_file_language();
  char line[256];
  int number = 0;
  ConfigLine parsed;
  bool secret_piece = false;  // the piece continues a line with a password
  while (fgets(line, sizeof line, file)) {
    number++;
    bool continued = secret_piece;
    // fgets delivers a line over 255 characters in pieces, and a later piece no longer shows the
    // password key. The flag carries over until a piece with a newline arrives, so that the error
    // log masks these pieces as well. A piece fits the mask buffer whole, so a difference from the
    // input comes from masking.
    secret_piece = !strchr(line, '\n') && (continued || strcmp(mask_config_line(line), line) != 0);
    if (is_comment_line(line)) continue;
    if (split_config_line(line, &parsed) && process_config_line(parsed)) continue;
    log_message(LOG_SYSERR, "error in configuration file %s\nline %d: ", path, number);
    log_message(LOG_SYSERR, "%s", continued ? "****\n" : mask_config_line(line));
  }
  if (switched) end_file_language();
}

void apply_config_text(const char* text, ConfigSource source) {
  begin_file_language();
  char line[160];
  int n = 0;
  ConfigLine parsed;
  for (const char* p = text ? text : ""; *p; p++) {
    // The buffer takes 158 characters plus the newline. Lines before the overlong one stay
    // applied.
    if (n == (int)sizeof line - 1) break;  // an overlong line ends the text
    line[n++] = *p;
    // A line is handled only when its newline arrives, so a last line without one is not applied.
    if (*p != '\n') continue;
    line[n] = 0;
    n = 0;
    if (!split_config_line(line, &parsed)) {
      log_message(LOG_SYSERR, "error in configuration line: %s\n", mask_config_line(line));
      continue;
    }
    if (source != CONFIG_OWN && !is_outside_config_allowed(parsed)) {
      log_message(LOG_SYSERR, "configuration line from %s refused: %s\n",
                  source == CONFIG_NETWORK ? "the network" : "a score sheet", mask_config_line(line));
      continue;
    }
    if (!process_config_line(parsed))
      log_message(LOG_SYSERR, "error in configuration line: %s\n", mask_config_line(line));
  }
  end_file_language();
}

void apply_config_text(const char* text) { apply_config_text(text, CONFIG_SCORE_SHEET); }

bool load_config_files(bool init) {
  char path[PATH_MAX_LEN];
  if (init) {
    make_init_config_path(path);
    FILE* f;
    if (!file_exists(path) || !open_file(&f, path, "r", false)) {
      log_message(LOG_SYSERR, "- file missing: %s\n", path);
      return false;
    }
    reading_init = true;
    read_config_file(f, path);
    reading_init = false;
    fclose(f);
    end_file_language();  // a language line takes effect at the end of the file
    take_pref_flag_defaults();
    return true;
  }
  bool closed = is_closed_room_instance();
  // Files read later are applied over earlier ones: automatic, preferences, exchange identity,
  // then the user files named in the start list. A closed-room instance reads its own file and the
  // match state instead.
  make_fixed_path(path, kDataRoot, closed ? CONFIG_FILE_CLOSED : CONFIG_FILE_AUTO);
  read_if_exists(path);
  if (!closed) {
    make_prefer_config_path(path);
    read_if_exists(path);
    make_fixed_path(path, kDataRoot, CONFIG_FILE_EXCHANGE);
    // Cleared first so that the flag afterwards speaks for this file alone; if it is set, the
    // identity is written out again.
    edit_config().exchange_password_clear = false;
    if (read_if_exists(path) && get_config().exchange_password_clear) save_exchange_identity();
    make_start_config_path(path);
    FILE* list;
    if (file_exists(path) && open_file(&list, path, "r", false)) {
      char name[128];
      while (fgets(name, sizeof name, list)) {
        if (is_comment_line(name)) continue;
        name[strcspn(name, "\r\n")] = 0;
        char user_path[PATH_MAX_LEN];
        make_user_config_path(user_path, name);
        FILE* f;
        if (!open_file(&f, user_path, "r", true)) continue;
        read_config_file(f, user_path);
        fclose(f);
      }
      fclose(list);
    }
  } else {
    load_match_state();
  }
  save_config_file(nullptr, nullptr, 1);
  return true;
}

void load_match_state() {
  char path[PATH_MAX_LEN];
  make_fixed_path(path, kDataRoot, CONFIG_FILE_MATCH);
  read_if_exists(path);
}

bool set_init_config_line(const char* key, const char* value) {
  char path[PATH_MAX_LEN];
  make_init_config_path(path);
  std::string text;
  std::string new_line;
  // A null or empty value leaves new_line empty, which removes the key from the file.
  if (value && *value) new_line = std::string(key) + " = " + value + "\n";
  bool inserted = false;
  FILE* f;
  if (open_file(&f, path, "r", false)) {
    char line[160];
    size_t key_len = strlen(key);
    while (fgets(line, sizeof line, f)) {
      if (is_comment_line(line)) {
        text += line;
        continue;
      }
      // The new line goes before the first line that is not a comment, and old lines of the key
      // are dropped below, so repeated entries shrink to one. With no such line, or no file, it is
      // appended after the loop.
      if (!inserted) {
        text += new_line;
        inserted = true;
      }
      // Only the length of the key is compared, so a key must not be the beginning of another key
      // that has to stay.
      if (strncmp(line, key, key_len) != 0) text += line;
    }
    fclose(f);
  }
  if (!inserted) text += new_line;
  return write_config_text(path, text);
}

// Needs room for 161 bytes in out. Looks through the first 20 lines for an event, a date or a
// .description line.
void read_file_description(FILE* file, char* out) {
  out[0] = 0;
  char line[160];
  const char* code = get_language_code(get_language());
  for (int i = 0; i < 20 && fgets(line, sizeof line, file); i++) {
    if (line[0] == '\n' || line[0] == '\r' || line[0] == '#') continue;
    char head[7] = {0};
    for (int k = 0; k < 6 && line[k]; k++) head[k] = (char)toupper((unsigned char)line[k]);
    auto quoted_text = [&](const char* from, char* dest, size_t size) {
      const char* start = strpbrk(from, "\":");
      if (!start) return false;
      start++;
      size_t len = strcspn(start, "\"\r\n");
      if (len > size - 1) len = size - 1;
      memcpy(dest, start, len);
      dest[len] = 0;
      return true;
    };
    if (strncmp(head, "EVENT", 5) == 0 || strncmp(head + 1, "EVENT", 5) == 0) {
      quoted_text(line, out, 161);
    } else if (strncmp(head, "[DATE", 5) == 0) {
      char date[160];
      size_t len = strlen(out);
      // The date is added only to a short text. With 8 characters in out, up to 148 of the date
      // follow the 3 of " - ", 159 in all.
      if (len < 32 && quoted_text(line, date, sizeof date))
        snprintf(out + len, 160 - len, " - %.*s", (int)(156 - len), date);
    } else if (strncmp(line, ".description", 12) == 0) {
      bool same_language = false, has_code = line[12] == '.';
      if (has_code) {
        char lang[8] = {0};
        for (int k = 0; k < 7 && line[13 + k] && !strchr(" \t=\r\n", line[13 + k]); k++)
          lang[k] = (char)toupper((unsigned char)line[13 + k]);
        same_language = strcmp(lang, code) == 0;
        // A description in another language is taken only while nothing else has been found; one
        // in the current language replaces it and ends the search.
        if (!same_language && out[0]) continue;
      }
      const char* q = strchr(line, '"');
      if (!q) continue;
      size_t len = strcspn(q + 1, "\"\r\n");
      if (len > 160) len = 160;
      memcpy(out, q + 1, len);
      out[len] = 0;
      if (same_language && out[0]) break;
    }
  }
  if (!out[0]) snprintf(out, 161, "%s", get_fixed_text(131));
  rewind(file);
}

void get_file_description(const char* path, char* out) {
  // A file that cannot be opened leaves the text empty, whereas a readable one without a
  // description gets the fixed text.
  out[0] = 0;
  FILE* f;
  if (!open_file(&f, path, "r", false)) return;
  read_file_description(f, out);
  fclose(f);
}

int make_user_config_path(char* out, const char* name) {
  // The prefix goes directly before the name, so a folder in it needs its own closing slash.
  // Without a prefix, "club" becomes "./CONFIG/USER/club.CFG" and the answer is 13; a name with a
  // dot keeps its own ending.
  const char* prefix = getenv("ZTUSERCFG");
  snprintf(out, PATH_MAX_LEN, "%s/CONFIG/USER/%s%s%s", kDataRoot, prefix ? prefix : "", name,
           strchr(name, '.') ? "" : ".CFG");
  return (int)(strrchr(out, '/') - out);
}
int make_auto_config_path(char* out) { return make_fixed_path(out, kDataRoot, CONFIG_FILE_AUTO); }
int make_prefer_config_path(char* out) { return make_fixed_path(out, kDataRoot, CONFIG_FILE_PREFER); }
int make_init_config_path(char* out) { return make_fixed_path(out, kProgramRoot, CONFIG_FILE_INIT); }
int make_start_config_path(char* out) { return make_fixed_path(out, kDataRoot, CONFIG_FILE_START); }

void reset_config_reader_state() { reading_init = false; }
