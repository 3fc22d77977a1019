/*
 * Keeps one bidding system name per pair and feeds the matching .RCE file to the registered
 * convention reader. Loading the defaults takes both names from DEFAULT.BRS, or from the language
 * if no N/S name is known, and then reads conventions for each pair. Loading a single pair's
 * system replaces its name only after the file has opened, and marks a new name as changed. That
 * mark selects the configuration lines to write and is cleared when the pair is saved as default.
 * The reader must be registered before a load, or names are set without conventions being read.
 */
#include "files/bidding_systems.h"

#include <cstring>

#include "core/fileutil.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/window_hooks.h"
#include "core/version.h"
#include "files/config_reader.h"
#include "files/config_writer.h"

namespace {

// An empty name means that no system has been chosen for the pair yet.
char names[2][BIDSYS_NAME_MAX + 1];
bool changed[2];
bool log_flag;
ConventionReader convention_reader = nullptr;

void read_pair_conventions(int pair, FILE* file) {
  if (convention_reader) convention_reader(pair, file);
}

const char* language_default() {
  switch (get_language()) {
    case LANG_ENGLISH: return get_language_variant() == 2 ? "B-BERN-M" : "A-SAYC-I";
    case LANG_GERMAN: return "D-GER-BN";
    case LANG_FRENCH: return "F-FRA-M";
    case LANG_ITALIAN: return "I-IT5-B";
    case LANG_DANISH: return "N-NORD-I";
    default: return "A-SAYC-I";
  }
}

const char kDefaultsPath[] = "./CONFIG/BIDRULE/DEFAULT.BRS";

// Splits "word name" into the two words; the name is cut to 32 characters.
void split_words(const char* line, char* first, size_t first_size, char* second) {
  // The zeroed buffers make a missing word come out as an empty string; the width 159 leaves room
  // for the closing zero.
  char a[160] = {0}, b[160] = {0};
  sscanf(line, "%159s %159s", a, b);
  snprintf(first, first_size, "%s", a);
  snprintf(second, 33, "%.32s", b);
}

}  // namespace

void set_convention_reader(ConventionReader reader) { convention_reader = reader; }

char* make_bidsys_path(char* out, const char* name) {
  snprintf(out, PATH_MAX_LEN, "./CONFIG/BIDRULE/%s.RCE", name);
  return out;
}

void load_default_bidding_systems(bool force) {
  // A filled N/S name, even one set by load_pair_bidding_system, blocks the defaults unless force
  // is given.
  if (names[0][0] && !force) return;
  FILE* f;
  if (open_file(&f, kDefaultsPath, "r", false)) {
    char line[160], word[160], name[33];
    if (fgets(line, sizeof line, f) && (line[0] != '#' || fgets(line, sizeof line, f))) {
      split_words(line, word, sizeof word, name);
      if (word[0] == 'N') snprintf(names[0], sizeof names[0], "%s", name);
      // Cleared so that a missing second line fails the 'E' test below and E/W takes over the N/S
      // name.
      word[0] = 0;
      if (fgets(line, sizeof line, f)) split_words(line, word, sizeof word, name);
      snprintf(names[1], sizeof names[1], "%s", word[0] == 'E' ? name : names[0]);
    }
    fclose(f);
  }
  // The language default applies only while N/S is still empty, and then it sets both pairs.
  if (!names[0][0]) {
    snprintf(names[0], sizeof names[0], "%s", language_default());
    snprintf(names[1], sizeof names[1], "%s", names[0]);
  }
  char path[PATH_MAX_LEN];
  make_bidsys_path(path, names[0]);
  FILE* system = nullptr;
  if (!open_file(&system, path, "r", true)) {
    log_message(LOG_SYSERR, "default bidding conventions <%s> missing\n", path);
  } else {
    read_pair_conventions(0, system);
  }
  log_flag = true;
  if (strcmp(names[1], names[0]) != 0) {
    if (system) fclose(system);
    system = nullptr;
    make_bidsys_path(path, names[1]);
    if (!open_file(&system, path, "r", true)) {
      log_message(LOG_SYSERR, "default bidding conventions <%s> missing\n", path);
      return;
    }
  } else if (system) {
    // Both pairs use the same system, so the open file is read a second time from its start.
    rewind(system);
  } else {
    // The shared file could not be opened and that is already logged, so E/W has nothing to read.
    return;
  }
  read_pair_conventions(1, system);
  fclose(system);
}

int load_pair_bidding_system(int pair, const char* given, bool force) {
  if (pair < 0 || pair > 1 || !given) return 0;
  // A name from outside (an imported or downloaded file, a configuration
  // line) may be of any length: it is cut to the field once, and the cut
  // name is the one that is loaded, stored and compared.
  char name[BIDSYS_NAME_MAX + 1];
  snprintf(name, sizeof name, "%.*s", BIDSYS_NAME_MAX, given);
  if (strcmp(names[pair], name) == 0 && !force) return 1;
  char path[PATH_MAX_LEN];
  make_bidsys_path(path, name);
  FILE* f;
  // Returning here leaves the pair's name and changed mark as they were.
  if (!open_file(&f, path, "r", true)) {
    log_message(LOG_SYSERR, "bidding system file <%s> missing\n", path);
    return 0;
  }
  read_pair_conventions(pair, f);
  fclose(f);
  // A forced reload of the same name rereads the conventions but does not count as a change.
  if (strcmp(names[pair], name) != 0) {
    snprintf(names[pair], sizeof names[pair], "%s", name);
    log_flag = true;
    changed[pair] = true;
  }
  update_status_bar();
  return 1;
}

const char* get_pair_bidsys_name(int pair) { return pair == 0 || pair == 1 ? names[pair] : ""; }

void save_default_bidding_systems(bool ns, bool ew) {
  std::string lines[2];
  FILE* f;
  // The existing lines are read first so that a pair not being saved keeps its line.
  if (open_file(&f, kDefaultsPath, "r", false)) {
    char line[48];
    if (fgets(line, sizeof line, f) && (line[0] != '#' || fgets(line, sizeof line, f))) {
      lines[0] = line;
      if (fgets(line, sizeof line, f)) lines[1] = line;
    }
    fclose(f);
  }
  if (ns) {
    lines[0] = std::string("N/S ") + names[0] + "\n";
    changed[0] = false;
  }
  if (ew) {
    lines[1] = std::string("E/W ") + names[1] + "\n";
    changed[1] = false;
  }
  std::string text = std::string("# ") + PRODUCT_NAME + " default bidding systems:\n" + lines[0] + lines[1];
  write_config_text(kDefaultsPath, text);
}

void write_bidsys_config_lines(const char* key, std::string* out, bool all) {
  for (int pair = 0; pair < 2; pair++) {
    // A pair without a name writes no line, even when all is set.
    if ((!changed[pair] && !all) || !names[pair][0]) continue;
    *out += std::string(key) + "." + get_side_name(pair) + " = " + names[pair] + "\n";
  }
}

char* format_pair_bidsys_text(int pair, char* out, bool description) {
  if (!description) {
    snprintf(out, BIDSYS_TEXT_MAX, "%s: %s", get_side_name(pair), get_pair_bidsys_name(pair));
    return out;
  }
  char path[PATH_MAX_LEN], text[161];
  get_file_description(make_bidsys_path(path, get_pair_bidsys_name(pair)), text);
  snprintf(out, BIDSYS_TEXT_MAX, "%s: %s (%s)", get_side_name(pair), get_pair_bidsys_name(pair), text);
  return out;
}

bool swap_bidsys_log_flag(bool value) {
  // Returning the old value lets a caller test and clear the flag in one call.
  bool old = log_flag;
  log_flag = value;
  return old;
}

void reset_bidding_systems() {
  memset(names, 0, sizeof names);
  changed[0] = changed[1] = false;
  log_flag = false;
}
