/*
 * Builds the paths of the rule folder, opens the files in it and keeps the table that turns
 * identifier numbers into names, kinds and types. An identifier's number is its place in the
 * table, which follows the order of the non-blank lines in the identifier file. load_id_table(1)
 * must run before the lookups; a call with another mode adds display texts by the same line order.
 * Names live in the fixed pool, while display texts are separate allocations, freed when they are
 * replaced or reset.
 */
#include "bidding/rule_files.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "bidding/rule_scanner.h"
#include "core/auction.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "files/game_log.h"

namespace {

predef_ids_t predef;

struct IdEntry {
  int16_t kind;
  uint16_t type;
  uint32_t name;   // offset in the fixed pool
  char* text;      // display text, none when empty
};

char bidrule_suffix[BIDRULE_SUFFIX_MAX + 1] = "";
int suffix_unset = 1;
char lang_bidid = ' ';
IdEntry* id_tab = nullptr;
int id_count = 0;

void note_predef(const char* name, int number) {
  for (const predef_name& p : kPredefNames)
    if (p.name[0] == name[0] && strcmp(p.name, name) == 0) predef.*p.field = (int16_t)number;
}

bool valid_id(int number) { return number >= 0 && number < id_count && id_tab; }

// Reads the next counted line of an identifier file as "%c %d %s".
bool read_id_line(FILE* f, char* kind, int* type, char* name) {
  char line[160];
  while (fgets(line, sizeof line, f)) {
    if (line[0] == 0 || line[0] == '\n' || line[0] == '\r') continue;
    *kind = line[0];
    *type = 0;
    // A short line still counts: with only a kind letter on it, type stays 0 and the name stays
    // empty, so the numbering of the following lines holds.
    name[0] = 0;
    char k;
    sscanf(line, "%c %d %159s", &k, type, name);
    return true;
  }
  return false;
}

void free_display_texts() {
  if (!id_tab) return;
  // Walks the whole table rather than id_count entries, because the text file may have more lines
  // than the identifier file.
  for (int i = 0; i < ID_TAB_SIZE; i++) {
    if (id_tab[i].text) mem_free(id_tab[i].text);
    id_tab[i].text = nullptr;
  }
}

}  // namespace

const predef_ids_t& predef_ids() { return predef; }

void set_lang_bidid(char letter) { lang_bidid = letter; }

// "x" is stored as ".x" and ".x" as it is; longer text is cut to 17 characters including the dot.
// Null or empty text leaves no suffix, but the mark is still taken over.
void set_bidrule_suffix(const char* text, int mark) {
  suffix_unset = mark;
  bidrule_suffix[0] = 0;
  if (!text || !text[0]) return;
  if (text[0] != '.') {
    bidrule_suffix[0] = '.';
    snprintf(bidrule_suffix + 1, sizeof bidrule_suffix - 1, "%s", text);
  } else {
    snprintf(bidrule_suffix, sizeof bidrule_suffix, "%s", text);
  }
}

// out needs room for 29 bytes: 11 for the fixed part, up to 17 for the suffix, and the terminator.
// The result reports the mark from set_bidrule_suffix, not whether the folder exists.
bool get_rule_dir(char* out) {
  sprintf(out, "%s/%s%s", "BIDRULE", "CMP", bidrule_suffix);
  return suffix_unset != 0;
}

FILE* open_rule_file(const char* name, int kind) {
  const char* ext = nullptr;
  const char* mode = "r";
  char lang_ext[4] = "id?";
  switch (kind) {
    case RULE_FILE_TEXT: ext = "rl"; mode = "rb"; break;
    case RULE_FILE_IDS: ext = "idx"; break;
    case RULE_FILE_ID_TEXTS:
      // A blank letter means that none was set, and the current language supplies the third
      // character; a letter d gives the extension idd.
      lang_ext[2] = lang_bidid != ' ' ? lang_bidid
                                      : get_language_letter_lower(get_language());
      ext = lang_ext;
      break;
    default:
      log_message(LOG_SYSERR, "%s: Invalid Request %d\n", "open_rule_file", kind);
      return nullptr;
  }
  std::string path = std::string(get_install_dir()) + "/BIDRULE/CMP" + bidrule_suffix + "/" +
                     name + "." + ext;
  FILE* f = nullptr;
  if (!open_file(&f, path.c_str(), mode, true)) {
    log_message(LOG_SYSERR, "cannot open rule_file %s\n", path.c_str());
    if (kind == RULE_FILE_TEXT) exit_program(9);
    return nullptr;
  }
  setvbuf(f, nullptr, _IOFBF, 4096);
  return f;
}

int load_id_table(int mode) {
  const char* base = get_rule_file_name();
  if (mode == 1) {
    id_count = 0;
    if (!id_tab) id_tab = (IdEntry*)mem_alloc(sizeof(IdEntry) * ID_TAB_SIZE, "id_tab");
    FILE* f = open_rule_file(base, RULE_FILE_IDS);
    if (!f) return 0;
    char kind, name[160];
    int type;
    while (read_id_line(f, &kind, &type, name)) {
      if (id_count == ID_TAB_SIZE) {
        log_message(LOG_SYSERR, "id: Too many identifier %d, fatal\n", ID_TAB_SIZE);
        fclose(f);
        return 0;
      }
      IdEntry& e = id_tab[id_count];
      e.kind = (int16_t)(signed char)kind;
      e.type = (uint16_t)type;
      size_t len = strlen(name) + 1;
      e.name = pool_fix((uint32_t)len, "id");
      memcpy(fixpool_at(e.name), name, len);
      note_predef(name, id_count);
      id_count++;
    }
    fclose(f);
    return 1;
  }
  // Display texts: the old texts are released; the list's count stays.
  if (!id_tab) return 0;
  // The new file is opened before the old texts are freed, so a failed open keeps the texts
  // already loaded.
  FILE* f = open_rule_file(base, RULE_FILE_ID_TEXTS);
  if (!f) return 0;
  free_display_texts();
  char kind, name[160];
  int type, n = 0;
  while (read_id_line(f, &kind, &type, name)) {
    if (n == ID_TAB_SIZE) {
      log_message(LOG_SYSERR, "id: Too many identifier %d, fatal\n", ID_TAB_SIZE);
      fclose(f);
      return 0;
    }
    // An empty name or one starting with '-' stores no text but still uses up a number, which
    // keeps line n matched to identifier n.
    if (name[0] && name[0] != '-') {
      size_t len = strlen(name) + 1;
      id_tab[n].text = (char*)mem_alloc(len, "id");
      memcpy(id_tab[n].text, name, len);
    }
    n++;
  }
  fclose(f);
  return 1;
}

int get_id_count() { return id_count; }

const char* get_id(int number) {
  if (!valid_id(number)) {
    log_message(LOG_SYSERR, "get_id: id_index %d invalid\n", number);
    exit_program(3);
  }
  return (const char*)fixpool_at(id_tab[number].name);
}

const char* get_id2(int number) {
  if (!valid_id(number)) {
    log_message(LOG_SYSERR, "get_id2: id_index %d invalid\n", number);
    exit_program(3);
  }
  return id_tab[number].text ? id_tab[number].text : "";
}

void o_id(int channel, int number) {
  if (!valid_id(number)) {
    log_message(LOG_SYSERR, "o_id: id_index %d invalid\n", number);
    exit_program(3);
  }
  log_message(channel, "%s", (const char*)fixpool_at(id_tab[number].name));
}

// Bit 0 of the type is kept apart as the mark read by next_set_convention_id. With 0x13 stored,
// setting 0x20 stores 0x21 and returns 0x12.
int id_set_type(int number, int type) {
  if (!valid_id(number)) {
    log_message(LOG_SYSERR, "id_set_type error: id_index %d\n", number);
    return 0;
  }
  int old = id_tab[number].type & ~1;
  id_tab[number].type = (uint16_t)((type & ~1) | (id_tab[number].type & 1));
  return old;
}

int id_get_type(int number) {
  if (!valid_id(number)) {
    log_message(LOG_SYSERR, "id_get_type error: id_index %d\n", number);
    return 0;
  }
  return id_tab[number].type & ~1;
}

int find_id_by_name(int* kind, int* type, const char* name) {
  for (int i = 0; i < id_count; i++) {
    if (strcmp((const char*)fixpool_at(id_tab[i].name), name) == 0) {
      if (kind) *kind = id_tab[i].kind;
      if (type) *type = id_tab[i].type & ~1;
      return i;
    }
  }
  return -1;
}

// Start with -1 and pass each result back in to visit the marked identifiers of kind 'a' in
// ascending order; -1 ends the walk.
int next_set_convention_id(int number) {
  for (int i = number + 1; i < id_count; i++)
    if (id_tab[i].kind == 'a' && (id_tab[i].type & 1)) return i;
  return -1;
}

void reset_rule_files() {
  free_display_texts();
  if (id_tab) mem_free(id_tab);
  id_tab = nullptr;
  id_count = 0;
  bidrule_suffix[0] = 0;
  suffix_unset = 1;
  lang_bidid = ' ';
  memset(&predef, 0, sizeof predef);
}
