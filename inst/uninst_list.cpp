/*
 * Appends tagged text lines to the uninstall list and parses such a file back into an uninst_list.
 * The writers share append, which opens and closes the file in list_folder for each line, so
 * set_uninst_list_folder has to run before them or the lines land in the current folder. Reading
 * takes its own path and ignores list_folder. read_uninst_list keeps paths as written;
 * expand_installdir is a separate step after it, because the INSTALLDIR line may come after the
 * entries.
 */
#include "inst/uninst_list.h"

#include <cstdio>
#include <cstring>

#include "inst/langtext.h"

const char UNINST_LIST_NAME[] = "UNINST.CFG";

namespace {

std::string list_folder = ".";

bool starts_with(const std::string& line, const char* key) {
  return line.compare(0, strlen(key), key) == 0;
}

bool read_line(FILE* f, std::string* line) {
  line->clear();
  // An int, not a char: otherwise a 0xFF byte could not be told from EOF.
  int c;
  while ((c = fgetc(f)) != EOF && c != '\n') *line += (char)c;
  if (!line->empty() && line->back() == '\r') line->pop_back();
  // A last line without a newline still counts; false comes only at end of file with nothing left
  // to return.
  return c != EOF || !line->empty();
}

void append(const char* format, const char* value) {
  FILE* f = fopen((list_folder + "/" + UNINST_LIST_NAME).c_str(), "a");
  if (!f) return;
  fprintf(f, format, value);
  fclose(f);
}

}  // namespace

bool read_uninst_list(const char* path, uninst_list* list) {
  FILE* f = fopen(path, "r");
  if (!f) return false;
  std::string line;
  while (read_line(f, &line)) {
    if (starts_with(line, "PROG ")) {
      list->prog = line.substr(5);
      list->has_prog = true;
    } else if (starts_with(line, "LANG ")) {
      list->lang = line.substr(5);
    } else if (starts_with(line, "INSTALLDIR ")) {
      list->installdir = line.substr(11);
      list->has_installdir = true;
    } else if (starts_with(line, "UNINSTEXE ")) {
      list->uninstexe = line.substr(10);
      list->has_uninstexe = true;
    } else if ((int)list->entries.size() >= MAX_UNINST_ENTRIES) {
      // Entries over the limit are dropped but reading goes on, since a later PROG, LANG,
      // INSTALLDIR or UNINSTEXE line still counts.
      continue;
    } else if (starts_with(line, "LINK ")) {
      list->entries.push_back({ENTRY_LINK, line.substr(5)});
    } else if (starts_with(line, "FOLDER ")) {
      list->entries.push_back({ENTRY_FOLDER, line.substr(7)});
    } else if (starts_with(line, "DIR ")) {
      // In "DIR R /opt/x" index 4 is the kind letter and the path starts at index 6. Any letter
      // but 'R' means plain, and a line without a path gives an empty one.
      int kind = line.size() > 4 && line[4] == 'R' ? ENTRY_DIR_RECURSIVE : ENTRY_DIR_PLAIN;
      list->entries.push_back({kind, line.size() > 6 ? line.substr(6) : ""});
    }
  }
  fclose(f);
  set_inst_language(GetLanguageFromString(list->lang.c_str()));
  return true;
}

void expand_installdir(uninst_list* list) {
  // sizeof counts the ending null, so the path is cut at 11: "%INSTALLDIR/bin" with installdir
  // "/opt/zb" becomes "/opt/zb/bin".
  const char key[] = "%INSTALLDIR";
  for (uninst_entry& e : list->entries)
    if (starts_with(e.path, key)) e.path = list->installdir + e.path.substr(sizeof key - 1);
}

void set_uninst_list_folder(const char* folder) { list_folder = folder; }

void uinst_add_base(const char* title, const char* language_code, const char* install_path) {
  append("PROG %s\n", title);
  append("LANG %s\n", language_code);
  append("INSTALLDIR %s\n", install_path);
}

void uinst_create_link(const char* path) { append("LINK %s\n", path); }
void uinst_make_folder(const char* path) { append("FOLDER %s\n", path); }
// Both the empty line and the "#" line match no key, so the reader passes over them.
void uinst_add_fini() { append("%s", "\n### end config ###\n"); }
