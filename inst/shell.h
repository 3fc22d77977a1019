// Program links on the Linux desktop: freedesktop desktop entries
// (".desktop" files) in the applications folder of the menu
// ($XDG_DATA_HOME/applications, ~/.local/share/applications when unset)
// and on the desktop (the folder `xdg-user-dir DESKTOP` names, else
// ~/Desktop). Every link and every folder made here is recorded in the
// uninstall list (LINK, FOLDER).
#pragma once
#include <string>

// The desktop folder; false when there is none.
bool shell_get_desktop_folder_location(std::string* path);
// The menu's applications folder (made when missing); false when it cannot be made.
bool shell_get_start_menu_folder_location(std::string* path);
// Makes path/name; records it as FOLDER when it was made now.
void shell_create_folder(const std::string& path, const std::string& name);
// Appends "/" and the name.
void shell_append_folder(std::string* path, const std::string& name);
// Writes folder/file_name: a program (an executable target: Type
// Application, started in the working folder when one is given) or a
// document (any other target: Type Link to its file URL). name is the shown
// name, 8-bit in the program's code page. Records it as LINK; false (and
// nothing recorded) when it cannot be written.
bool shell_create_link(const std::string& folder, const std::string& file_name, const std::string& name,
                       const std::string& target, const char* working_folder);

// The parts of a desktop entry (also for tests).
std::string desktop_string(const std::string& value);   // escapes of a string value
std::string desktop_exec_argument(const std::string& argument);  // quoting of an Exec argument
std::string file_url(const std::string& path);           // file:// with percent escapes
