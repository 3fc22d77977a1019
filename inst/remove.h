// The uninstaller's removal: the checks of the uninstall list, the
// protocol file, and the deletion of links, link folders and folders.
//
// Folders are deleted only inside INSTALLDIR: a DIR entry whose path does
// not resolve inside it (a ".." step, another folder, a link that leads out)
// stops the uninstaller before anything is removed. Deleting never follows
// a symbolic link: a link inside a folder is removed itself, what it points
// to stays.
#pragma once
#include <string>

#include "inst/uninst_list.h"

// Log lines for the user (the dialog's log field; tests collect them).
typedef void (*uninst_log_sink)(const char* line);
void set_uninst_log_sink(uninst_log_sink sink);
void log_line(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Checks a read list: 0, or the id of the text to show (46 a required key
// is missing or INSTALLDIR is no installation folder, with *name the key;
// 57 a DIR entry outside INSTALLDIR, with *name its path).
int check_uninst_list(const uninst_list& list, std::string* name);
// True when path lies in folder (or is it) and, where it exists, resolves
// there without leaving it through a link.
bool is_inside_folder(const std::string& path, const std::string& folder);

// The protocol file "%c-UNINST.PRT" (first character of UNINSTEXE) in the
// temporary folder ($TMPDIR, else /tmp), else in the home folder; made
// only by this user, never through a link. False when none can be made.
bool open_protocol(const std::string& uninstexe);
void close_protocol();
std::string protocol_folder();
std::string protocol_name();
void protocol(const char* format, ...) __attribute__((format(printf, 1, 2)));

// 1026: links, then link folders, then the uninstall key.
void delete_links_and_folders(const uninst_list& list);
// 1027: the DIR entries.
void delete_folders(const uninst_list& list);
// One folder, recursively or its files only; counts deleted files and failures.
void delete_folder(const std::string& path, bool recursive, int* ok, int* failed);
