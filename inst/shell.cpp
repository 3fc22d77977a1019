/*
 * Finds the desktop and menu folders, makes group folders in them and writes desktop entries
 * there. Callers first get a location, then create and append the group folder, then write links
 * into the resulting path. Folders and links are reported to the uninstall list only after they
 * were really made. The text helpers build on each other: an argument or URL is encoded first, and
 * desktop_string then escapes the result for the file format.
 */
#include "inst/shell.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "inst/uninst_list.h"
#include "platform/system.h"

extern char** environ;

namespace {

std::string home_folder() {
  const char* home = getenv("HOME");
  return home ? home : "";
}

bool is_folder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes each parent in turn: "/a/b/c" gives "/a", "/a/b", then the whole path. The search starts
// at 1 to pass over the root slash. Errors are ignored, since mkdir also fails for folders that
// exist; the caller checks the final folder.
void make_folders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    mkdir(path.substr(0, slash).c_str(), 0755);
  mkdir(path.c_str(), 0755);
}

// What a program writes to its standard output (argument vector, no shell).
std::string program_output(const char* const* argv) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must close its own write end, or read would never report the end of the output.
  close(fds[1]);
  std::string out;
  char buffer[512];
  ssize_t n;
  while (rc == 0 && (n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, (size_t)n);
  close(fds[0]);
  // Collects the ended child so that it does not remain as a zombie; without a started child there
  // is nothing to wait for.
  if (rc == 0) waitpid(pid, nullptr, 0);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// The regular-file test matters because folders usually carry the execute permission too.
bool is_program(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool shell_get_desktop_folder_location(std::string* path) {
  const char* argv[] = {"xdg-user-dir", "DESKTOP", nullptr};
  std::string desktop = program_output(argv);
  // Without a configured desktop folder the tool names the home folder.
  if (desktop.empty() || desktop[0] != '/' || desktop == home_folder()) desktop = home_folder() + "/Desktop";
  // Unlike the menu folder, a missing desktop folder is not created.
  if (!is_folder(desktop)) return false;
  *path = desktop;
  return true;
}

bool shell_get_start_menu_folder_location(std::string* path) {
  const char* data = getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored just like an unset one.
  std::string folder = (data && data[0] == '/' ? std::string(data) : home_folder() + "/.local/share") + "/applications";
  make_folders(folder);
  if (!is_folder(folder)) return false;
  *path = folder;
  return true;
}

void shell_create_folder(const std::string& path, const std::string& name) {
  std::string folder = path + "/" + name;
  // Only a folder made by this call is recorded; one that was already there stays out of the
  // uninstall list.
  if (mkdir(folder.c_str(), 0755) == 0) uinst_make_folder(folder.c_str());
}

void shell_append_folder(std::string* path, const std::string& name) { *path += "/" + name; }

std::string desktop_string(const std::string& value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string desktop_exec_argument(const std::string& argument) {
  static const char reserved[] = " \t\n\"'\\><~|&;$*?#()`";
  std::string out;
  // An empty argument is quoted too, or it would vanish from the command line.
  bool quote = argument.empty() || argument.find_first_of(reserved) != std::string::npos;
  for (char c : argument) {
    // "%" is doubled even without quotes, because it starts a field code in an Exec line. So
    // "/opt/My Game/z" gets quotes for its blank, and "/opt/50%" becomes "/opt/50%%".
    if (quote && strchr("\"`$\\", c)) out += '\\';
    out += c == '%' ? std::string("%%") : std::string(1, c);
  }
  return quote ? "\"" + out + "\"" : out;
}

std::string file_url(const std::string& path) {
  std::string url = "file://";
  for (unsigned char c : path) {
    if (isalnum(c) || strchr("/-._~", c)) {
      url += (char)c;
    } else {
      char hex[4];
      snprintf(hex, sizeof hex, "%%%02X", c);
      url += hex;
    }
  }
  return url;
}

bool shell_create_link(const std::string& folder, const std::string& file_name, const std::string& name,
                       const std::string& target, const char* working_folder) {
  std::string text = "[Desktop Entry]\nVersion=1.4\n";
  text += "Name=" + desktop_string(text_to_utf8(name.c_str())) + "\n";
  if (is_program(target)) {
    text += "Type=Application\n";
    // Two layers in this order: "$" in the target first becomes "\$" inside the quotes, then
    // desktop_string doubles that backslash.
    text += "Exec=" + desktop_string(desktop_exec_argument(target)) + "\n";
    if (working_folder) text += "Path=" + desktop_string(working_folder) + "\n";
    text += "Terminal=false\nCategories=Game;CardGame;\n";
  } else {
    text += "Type=Link\n";
    text += "URL=" + desktop_string(file_url(target)) + "\n";
  }
  std::string path = folder + "/" + file_name;
  FILE* f = fopen(path.c_str(), "w");
  if (!f) return false;
  bool ok = fputs(text.c_str(), f) >= 0;
  // fclose comes first in the condition so that it runs even after a failed write; it also reports
  // errors from flushing the buffer.
  ok = fclose(f) == 0 && ok;
  if (!ok) return false;
  // Desktops start only entries their owner may execute.
  chmod(path.c_str(), 0755);
  uinst_create_link(path.c_str());
  return true;
}
