/*
 * Checks an uninstall list and carries out its deletions: links, folders, the uninstall entry and
 * whole directory trees. Paths are compared both as text and as resolved by the file system, and
 * trees are walked through open descriptors rather than path names. Steps are written to a
 * protocol file when one is open, while failures go as translated messages to a registered sink.
 * The list check is not repeated by the deleting functions, so it belongs before them.
 */
#include "inst/remove.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "inst/langtext.h"
#include "inst/texts.h"
#include "inst/uninstall_key.h"

namespace {

uninst_log_sink log_sink = nullptr;
FILE* protocol_file = nullptr;
std::string protocol_dir, protocol_file_name;

// The path with "." steps and double slashes removed; false for a relative
// path or one with a ".." step.
bool normalise(const std::string& path, std::string* out) {
  // Works on the text alone: "/opt//app/./x/" becomes "/opt/app/x". After a false return the
  // output may hold part of the path and must not be used.
  if (path.empty() || path[0] != '/') return false;
  out->clear();
  size_t pos = 1;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(pos, slash - pos);
    pos = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return false;
    *out += "/" + part;
  }
  // "/" and "/." leave no steps, so the root is put back.
  if (out->empty()) *out = "/";
  return true;
}

// Expects normalised paths. The test for the slash keeps "/opt/app2" from counting as below
// "/opt/app"; the folder itself does count.
bool below(const std::string& path, const std::string& folder) {
  if (folder == "/") return true;
  return path == folder || (path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

// Gives an empty string when the path cannot be resolved, which callers must tell apart from a
// real result.
std::string real_path(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : "";
}

void tally_removal(bool success, int* ok, int* failed) { ++*(success ? ok : failed); }

void delete_below(int dir_fd, const std::string& path, bool recursive, int* ok, int* failed);

// A folder through its descriptor (never through a link), then the folder.
void delete_folder_at(int parent_fd, const std::string& name, const std::string& path, bool recursive,
                      int* ok, int* failed) {
  protocol("dirdelete %s (%c)\n", path.c_str(), recursive ? 'R' : 'P');
  // Opened relative to the parent's descriptor, so a change to the path above cannot redirect it;
  // a link in place of the folder makes the open fail.
  int fd = openat(parent_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    ++*failed;
    return;
  }
  // Hands fd over: delete_below closes it on each of its ways out.
  delete_below(fd, path, recursive, ok, failed);
  // Removes only an empty folder, so anything left inside adds a failure. A removed folder is not
  // added to ok, which counts the other entries.
  if (unlinkat(parent_fd, name.c_str(), AT_REMOVEDIR) != 0) ++*failed;
}

void delete_below(int dir_fd, const std::string& path, bool recursive, int* ok, int* failed) {
  DIR* dir = fdopendir(dir_fd);
  // Without a stream nothing else owns the descriptor, so it is closed here; otherwise closedir
  // does it.
  if (!dir) {
    close(dir_fd);
    ++*failed;
    return;
  }
  // The names are collected first, so that deleting does not disturb the directory being read.
  std::vector<std::string> names;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  for (const std::string& name : names) {
    struct stat st;
    // A link to a folder does not count as a folder here: the link itself is removed and its
    // target stays.
    bool is_dir = fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    if (is_dir) {
      // Without recursive, subfolders stay and are not counted here; the later removal of their
      // parent then fails.
      if (recursive) delete_folder_at(dir_fd, name, path + "/" + name, true, ok, failed);
    } else {
      tally_removal(unlinkat(dir_fd, name.c_str(), 0) == 0, ok, failed);
    }
  }
  // Must follow the loop, which still uses dir_fd, because closedir closes that descriptor too.
  if (closedir(dir) != 0) ++*failed;
}

}  // namespace

void set_uninst_log_sink(uninst_log_sink sink) { log_sink = sink; }

void log_line(const char* format, ...) {
  char line[2048];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (log_sink) log_sink(line);
}

// Both views must agree: a link "/opt/app/x" to "/etc" passes as text, but its resolved path lies
// outside and gives false.
bool is_inside_folder(const std::string& path, const std::string& folder) {
  std::string p, f;
  if (!normalise(path, &p) || !normalise(folder, &f) || !below(p, f)) return false;
  struct stat st;
  if (lstat(p.c_str(), &st) != 0) return true;  // nothing there to delete
  std::string real_p = real_path(p), real_f = real_path(f);
  return !real_p.empty() && !real_f.empty() && below(real_p, real_f);
}

// Returns 0 for a usable list, otherwise a text id, with the missing key or the offending path in
// name.
int check_uninst_list(const uninst_list& list, std::string* name) {
  std::string installdir;
  const char* home = getenv("HOME");
  // Refuses the root, the home folder and paths under four characters. Home is compared by
  // resolved path, so a link to it is refused as well.
  bool installdir_ok = list.has_installdir && list.installdir.size() >= 4 &&
                       normalise(list.installdir, &installdir) && installdir != "/" &&
                       !(home && real_path(installdir) == real_path(home));
  if (!installdir_ok) {
    *name = "INSTALLDIR";
    return U_KEY_MISSING;
  }
  if (!list.has_uninstexe || list.uninstexe.empty()) {
    *name = "UNINSTEXE";
    return U_KEY_MISSING;
  }
  if (!list.has_prog) {
    *name = "PROG";
    return U_KEY_MISSING;
  }
  for (const uninst_entry& e : list.entries) {
    if (e.kind != ENTRY_DIR_RECURSIVE && e.kind != ENTRY_DIR_PLAIN) continue;
    if (!is_inside_folder(e.path, list.installdir)) {
      *name = e.path;
      return U_DIR_OUTSIDE;
    }
  }
  return 0;
}

std::string protocol_folder() { return protocol_dir; }
std::string protocol_name() { return protocol_file_name; }

bool open_protocol(const std::string& uninstexe) {
  close_protocol();
  // Only the first character of uninstexe is used: "z-uninst" gives "z-UNINST.PRT".
  protocol_file_name = std::string(1, uninstexe.empty() ? 'z' : uninstexe[0]) + "-UNINST.PRT";
  const char* tmp = getenv("TMPDIR");
  const char* home = getenv("HOME");
  // Tries TMPDIR if it is absolute, else "/tmp", and then the home folder.
  for (std::string folder : {std::string(tmp && tmp[0] == '/' ? tmp : "/tmp"), std::string(home ? home : "")}) {
    if (folder.empty()) continue;
    std::string path = folder + "/" + protocol_file_name;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) continue;
    struct stat st;
    // The file must belong to the effective user. fdopen stands last, so whenever this branch is
    // entered no stream owns fd and it has to be closed here.
    if (fstat(fd, &st) != 0 || st.st_uid != geteuid() || !(protocol_file = fdopen(fd, "w"))) {
      close(fd);
      continue;
    }
    // Line buffering writes each finished line out at once, so the record survives if the program
    // ends midway.
    setvbuf(protocol_file, nullptr, _IOLBF, 256);
    protocol_dir = folder;
    protocol("Zentor Software uninstallation protocol\n\n");
    return true;
  }
  return false;
}

// The folder and name are kept, so they can still be shown after closing.
void close_protocol() {
  if (protocol_file) fclose(protocol_file);
  protocol_file = nullptr;
}

void protocol(const char* format, ...) {
  // Callers need not know whether open_protocol succeeded; without a file the line is dropped.
  if (!protocol_file) return;
  va_list args;
  va_start(args, format);
  vfprintf(protocol_file, format, args);
  va_end(args);
}

// Links go in a first pass because rmdir needs empty folders. Failures are reported but stop
// neither the passes nor the removal of the uninstall entry.
void delete_links_and_folders(const uninst_list& list) {
  for (const uninst_entry& e : list.entries) {
    if (e.kind != ENTRY_LINK) continue;
    protocol("delete link %s\n", e.path.c_str());
    if (unlink(e.path.c_str()) != 0) log_line(GetLangText(U_LINK_FAILED), e.path.c_str());
  }
  for (const uninst_entry& e : list.entries) {
    if (e.kind != ENTRY_FOLDER) continue;
    protocol("delete folder %s\n", e.path.c_str());
    if (rmdir(e.path.c_str()) != 0) log_line(GetLangText(U_FOLDER_FAILED), e.path.c_str());
  }
  reg_remove_uninstall_entry(list.prog.c_str());
}

// Needs a normalised absolute path, as it splits at the last slash: "/opt" gives an empty parent,
// which is opened as "/".
void delete_folder(const std::string& path, bool recursive, int* ok, int* failed) {
  std::string parent = path.substr(0, path.rfind('/'));
  int parent_fd = open(parent.empty() ? "/" : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent_fd < 0) {
    // Written here because delete_folder_at, which normally writes this line, is not reached.
    protocol("dirdelete %s (%c)\n", path.c_str(), recursive ? 'R' : 'P');
    ++*failed;
    return;
  }
  delete_folder_at(parent_fd, path.substr(path.rfind('/') + 1), path, recursive, ok, failed);
  close(parent_fd);
}

void delete_folders(const uninst_list& list) {
  for (const uninst_entry& e : list.entries) {
    if (e.kind != ENTRY_DIR_RECURSIVE && e.kind != ENTRY_DIR_PLAIN) continue;
    // Counted afresh for each entry, so its failures end in one message with both totals.
    int ok = 0, failed = 0;
    std::string path;
    if (normalise(e.path, &path)) delete_folder(path, e.kind == ENTRY_DIR_RECURSIVE, &ok, &failed);
    if (failed > 0) log_line(GetLangText(U_FILES_FAILED), e.path.c_str(), ok, failed);
  }
}
