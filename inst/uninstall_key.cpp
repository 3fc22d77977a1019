/*
 * Builds the path of an installation's key file from its title, below the user's configuration
 * folder, and deletes that file.
 */
#include "inst/uninstall_key.h"

#include <unistd.h>

#include <cstdlib>

std::string user_config_folder() {
  const char* config = getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored and the HOME branch is used.
  if (config && config[0] == '/') return config;
  const char* home = getenv("HOME");
  return std::string(home ? home : "") + "/.config";
}

std::string file_name_of(const std::string& text) {
  std::string name = text;
  // Compared as unsigned, so bytes of 128 and above (UTF-8 letters) stay as they are.
  for (char& c : name)
    if (c == '/' || (unsigned char)c < 32) c = '_';
  // An empty title becomes "_", and ".." becomes "_..", so the result never names a folder.
  if (name.empty() || name[0] == '.') name.insert(0, "_");
  return name;
}

std::string uninstall_key_path(const char* name) {
  return user_config_folder() + "/zbridge/uninstall/" + file_name_of(name) + ".conf";
}

int reg_remove_uninstall_entry(const char* name) {
  return unlink(uninstall_key_path(name).c_str()) == 0 ? 0 : -1;
}
