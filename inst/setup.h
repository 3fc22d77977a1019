// The setup program z-inst-d: run once at the end of an installation (or
// of an update installation) in the installation folder. It reads
// "config/zdemo.ini" (section [zdemo]), lets the user choose the links
// (dialog), writes the desktop entries, records everything in the uninstall
// list and starts the bridge program.
#pragma once
#include <functional>
#include <string>

struct setup_settings {
  std::string LanguageStr;         // Lang
  std::string ProgFileName;        // ExeName, required
  std::string IcontitleStr;        // IconName, required
  std::string GroupnameStr;        // GroupName, required; the dialog may change it
  std::string ReadMeAdditionStr;   // ReadMeAdd
  int create_start_menu = 1;       // WithStartMenu
  int run_program = 1;             // WithRunProgram
  int is_update = 0;               // IsUpdate
  int create_icon = 1;             // dialog only
  int create_desktop_folder = 0;   // dialog only
  std::string InstallPath;         // the current folder at start
  std::string main_program_path;   // InstallPath/ProgFileName
};
// The settings as read and as the dialog chose them; the dialog is the one
// writer besides the reading.
const setup_settings& get_setup_settings();
setup_settings& edit_setup_settings();

extern const char INI_FILE_NAME[];    // "config/zdemo.ini"
extern const char UNINSTALLER_NAME[]; // "z-uninst"

// Reads the settings (from their defaults) and sets the language; false
// (after an error box) when a required key is missing.
bool ReadConfiguration();
// The language of a configuration file's first "language = " line.
void ReadLanguageFrom(const char* file);
// The language of the locale: German, French, Italian, Danish, else English.
int language_from_locale();
// Writes the desktop entries that the settings ask for.
void CreateDesktopIcon();
// The whole run: settings, uninstall list, the dialog, links, the end of
// the list, the start of the bridge program. The exit code: 1 when the
// settings are incomplete, else 0.
int setup_program(const std::function<void()>& dialog);
