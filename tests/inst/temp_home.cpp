/*
 * Builds a throwaway home folder under /tmp and points the environment of the whole process at it.
 * The destructor deletes the folder but leaves the variables as they are, so the next TempHome
 * sets them afresh.
 */
#include "tests/inst/temp_home.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TempHome::TempHome() {
  char pattern[] = "/tmp/zb-home-XXXXXX";
  home_ = mkdtemp(pattern);
  install_ = home_ + "/games/Zentor Bridge";
  setenv("HOME", home_.c_str(), 1);
  setenv("TMPDIR", (home_ + "/tmp").c_str(), 1);
  setenv("LANG", "C", 1);
  // These would take precedence over LANG, and the XDG variables over the folders below HOME.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_CONFIG_HOME");
  fs::create_directories(home_ + "/tmp");
  fs::create_directories(desktop());
  write(home_ + "/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  write(install_ + "/zbridge", "#!/bin/sh\necho \"$0\" > \"$HOME/started.txt\"\n", true);
  write(install_ + "/z-uninst", "#!/bin/sh\nexit 0\n", true);
  write(install_ + "/README.TXT", "Read me.\n");
  write(install_ + "/LIB/data.bin", "data");
  // The installer's own lines come first.
  write(install_ + "/UNINST.CFG", "UNINSTEXE z-uninst\nDIR R %INSTALLDIR\n");
  settings("ExeName=zbridge\nIconName=Zentor Bridge\nGroupName=Zentor\nReadMeAdd=-2.1\n");
}

TempHome::~TempHome() {
  // With an error code, remove_all reports a failure without throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(home_, ec);
}

void TempHome::write(const std::string& path, const std::string& text, bool program) const {
  fs::create_directories(fs::path(path).parent_path());
  // The temporary stream is closed at the end of this statement, before chmod.
  std::ofstream(path, std::ios::binary) << text;
  if (program) chmod(path.c_str(), 0755);
}

std::string TempHome::read(const std::string& path) const {
  // A missing file reads as "", like an empty one.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempHome::exists(const std::string& path) const {
  struct stat st;
  // lstat does not follow links, so a dangling link exists too.
  return lstat(path.c_str(), &st) == 0;
}

void TempHome::settings(const std::string& lines) const {
  write(install_ + "/CONFIG/ZDEMO.INI", "; written by the installer\n[ZDemo]\n" + lines + "\n[other]\nExeName=wrong\n");
}
