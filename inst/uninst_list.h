// The uninstall list "UNINST.CFG" in the installation folder: written by
// the setup program (and by the installer that copies the files), read by
// the uninstaller.
//
// Lines: "PROG title", "LANG code", "INSTALLDIR folder", "UNINSTEXE name"
// (the last of each counts), and the entries "LINK path" (a program link
// to delete), "FOLDER path" (a folder of links, removed when empty),
// "DIR R path" (a folder to delete with everything below it) and "DIR P
// path" (its files only). Empty lines and "#" lines are comments. A path
// that begins with "%INSTALLDIR" has it replaced by the INSTALLDIR value.
// Lines are read whole, whatever their length; at most 1000 entries count.
#pragma once
#include <string>
#include <vector>

enum UninstEntryKind : int { ENTRY_DIR_RECURSIVE = 1, ENTRY_DIR_PLAIN = 2, ENTRY_LINK = 3, ENTRY_FOLDER = 4 };
const int MAX_UNINST_ENTRIES = 1000;
extern const char UNINST_LIST_NAME[];  // "UNINST.CFG"

struct uninst_entry {
  int kind;
  std::string path;
};

struct uninst_list {
  std::string prog, lang, installdir, uninstexe;
  bool has_prog = false, has_installdir = false, has_uninstexe = false;
  std::vector<uninst_entry> entries;
};

// Reads the list and sets the language from its LANG line; false when the
// file cannot be opened.
bool read_uninst_list(const char* path, uninst_list* list);
// Replaces a leading "%INSTALLDIR" of every entry's path.
void expand_installdir(uninst_list* list);

// The setup program's writers: each opens the list in the folder for
// appending, writes its lines and closes it; a list that cannot be opened
// is skipped without a message.
void set_uninst_list_folder(const char* folder);
void uinst_add_base(const char* title, const char* language_code, const char* install_path);
void uinst_create_link(const char* path);
void uinst_make_folder(const char* path);
void uinst_add_fini();
