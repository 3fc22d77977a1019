/*
 * Checks typed system names, maps family letters to filter buttons and copies a system file under
 * a new name. The copy collects the whole new text in memory, exchanging the description lines on
 * the way, and writes it in one go at the end, so a read error leaves no new file behind.
 */
#include "biddingui/bidding_system_files.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/fileutil.h"
#include "files/bidding_systems.h"

const SystemFamilyButton SYSTEM_FAMILY_BUTTONS[SYSTEM_FAMILIES] = {
    {160, 'A'}, {161, 'B'}, {162, 'F'}, {163, 'D'}, {164, 'I'},
    {165, 'H'}, {166, 'N'}, {167, 'P'}, {168, 'V'}, {169, 'X'}};

bool is_plain_system_name(const char* name) {
  // isascii is tested first because isalnum follows the locale and could admit accented letters.
  for (const char* p = name; *p; p++)
    if (!isascii((unsigned char)*p) || !(isalnum((unsigned char)*p) || *p == '-' || *p == '_')) return false;
  return strlen(name) <= (size_t)SYSTEM_COPY_NAME_MAX;
}

int system_family_button(char letter) {
  for (const SystemFamilyButton& b : SYSTEM_FAMILY_BUTTONS)
    if (b.letter == letter) return b.id;
  return 0;
}

SystemCopyResult copy_bidding_system(const char* old_name, const char* new_name, const char* description,
                                     const char* language_key) {
  if (!new_name[0] || !is_plain_system_name(new_name)) return COPY_BAD_NAME;
  char old_path[PATH_MAX_LEN], new_path[PATH_MAX_LEN];
  make_bidsys_path(old_path, old_name);
  make_bidsys_path(new_path, new_name);
  if (file_exists(new_path)) return COPY_EXISTS;
  FILE* in;
  if (!open_file(&in, old_path, "r", false)) return COPY_UNREADABLE;
  // A quote would end the description's text early in the new file.
  std::string text, desc(description);
  // Control characters are replaced as well: a line feed inside the description would break its
  // line in two.
  for (char& c : desc)
    if (c == '"' || (unsigned char)c < ' ') c = '\'';
  std::string line;
  int c;
  bool more = true;
  while (more) {
    line.clear();
    while ((c = fgetc(in)) != EOF && c != '\n') line.push_back((char)c);
    // A last line without a line feed is still copied and stays without one; the empty rest behind
    // a final line feed is dropped.
    more = c != EOF;
    if (!more && line.empty()) break;
    // The 12 characters compared stop before the language key, so description lines of every
    // language match.
    if (line.compare(0, 12, ".description") == 0)
      text += std::string(".description.") + language_key + " = \"" + desc + "\"\n";
    else
      text += line + (more ? "\n" : "");
  }
  bool read_ok = !ferror(in);
  fclose(in);
  if (!read_ok) return COPY_UNREADABLE;
  return write_file_atomic(new_path, text.data(), text.size()) ? COPY_DONE : COPY_UNREADABLE;
}
