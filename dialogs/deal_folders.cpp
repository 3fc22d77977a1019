/*
 * Keeps the pattern, folder and list line last used for each chooser kind in file-level arrays.
 * The setter stores shortened copies, and the getter fills the caller's buffers from them or from
 * built-in defaults. A separate helper cuts a pattern at its semicolons.
 */
#include "dialogs/deal_folders.h"

#include <cstdio>

#include "files/game_log.h"

namespace {

const char* const kDefaultFolders[DEAL_FOLDER_KINDS] = {"data", "data/own-deals", "data/imported-deals",
                                                         "data/team-tourn", "data/pair-tourn"};

// Each kind keeps its own texts: a kind never gets a text remembered for another.
struct Remembered {
  std::string pattern;
  std::string folder;
  bool set = false;
};
Remembered remembered[DEAL_FOLDER_KINDS];
int list_position[DEAL_FOLDER_KINDS];

// Leaves room for the terminating zero: with size 32 at most 31 characters stay. Null becomes an
// empty text.
std::string cut(const char* text, int size) {
  std::string s = text ? text : "";
  if ((int)s.size() > size - 1) s.resize(size - 1);
  return s;
}

}  // namespace

void get_deal_folder(int kind, char* pattern, char* folder) {
  if (kind < 0 || kind >= DEAL_FOLDER_KINDS) return;
  const Remembered& r = remembered[kind];
  // An empty remembered text counts as none, so storing an empty pattern brings the default back.
  if (r.set && !r.pattern.empty())
    snprintf(pattern, DEAL_PATTERN_SIZE, "%s", r.pattern.c_str());
  else if (kind >= DEAL_FOLDER_TEAM)
    snprintf(pattern, DEAL_PATTERN_SIZE, "*.pbn");
  else
    snprintf(pattern, DEAL_PATTERN_SIZE, "*.%s;*.pbn", get_default_deal_ext());
  if (r.set && !r.folder.empty())
    snprintf(folder, DEAL_FOLDER_SIZE, "%s", r.folder.c_str());
  else
    snprintf(folder, DEAL_FOLDER_SIZE, "%s", kDefaultFolders[kind]);
}

void set_deal_folder(int kind, const char* pattern, const char* folder) {
  if (kind < 0 || kind >= DEAL_FOLDER_KINDS) return;
  remembered[kind] = {cut(pattern, DEAL_PATTERN_SIZE), cut(folder, DEAL_FOLDER_SIZE), true};
}

bool remembers_list_position(int kind) {
  return kind == DEAL_FOLDER_OWN || kind == DEAL_FOLDER_TEAM || kind == DEAL_FOLDER_PAIR;
}

// The kind test doubles as the bounds check: a kind out of range gives 0 without touching the
// array.
int get_deal_list_position(int kind) { return remembers_list_position(kind) ? list_position[kind] : 0; }

void set_deal_list_position(int kind, int index) {
  if (remembers_list_position(kind)) list_position[kind] = index;
}

std::vector<std::string> split_deal_pattern(const char* pattern) {
  std::vector<std::string> parts;
  std::string part;
  for (const char* p = pattern ? pattern : "";; p++) {
    // The terminating zero closes a part just as ';' does, so the last part is pushed before the
    // loop ends. "*.a;;*.b" gives "*.a" and "*.b".
    if (*p == ';' || *p == 0) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
      if (*p == 0) break;
    } else {
      part += *p;
    }
  }
  return parts;
}

void reset_deal_folders() {
  for (int k = 0; k < DEAL_FOLDER_KINDS; k++) {
    remembered[k] = Remembered();
    list_position[k] = 0;
  }
}
