// The uninstall key of an installation: a key file
// "$XDG_CONFIG_HOME/zbridge/uninstall/TITLE.conf" (~/.config when
// XDG_CONFIG_HOME is not set), with the title made a file name ("/" and
// control characters become "_", a leading "." gets a "_" before it). The installer that copies the files may
// write it (group [Uninstall], keys DisplayName, InstallDir, UninstallCommand);
// the uninstaller removes it.
#pragma once
#include <string>

// The user's configuration folder ($XDG_CONFIG_HOME, else ~/.config).
std::string user_config_folder();
std::string uninstall_key_path(const char* name);
// Deletes the key file; 0, or -1 when it cannot be deleted (or is missing).
int reg_remove_uninstall_entry(const char* name);
// A text made usable as one file name.
std::string file_name_of(const std::string& text);
