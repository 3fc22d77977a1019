/*
 * Turns the ini file in the installation folder into one shared settings record, lets a dialog
 * callback change that record, then writes desktop entries from it. setup_program fixes the order:
 * the settings come first, because the code page, the uninstall list and the dialog all depend on
 * them, and the links come between the start and the end of the list so that they are recorded in
 * it. The link code reads the record only after the dialog has returned, so it works with the
 * edited group name and flags.
 */
#include "inst/setup.h"

#include <strings.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/fileutil.h"
#include "inst/shell.h"
#include "inst/texts.h"
#include "inst/uninst_list.h"
#include "inst/uninstall_key.h"
#include "platform/locale.h"
#include "platform/system.h"

const char INI_FILE_NAME[] = "config/zdemo.ini";
const char UNINSTALLER_NAME[] = "z-uninst";

namespace {

// Shared by the reading, the dialog (through edit_setup_settings) and the link code.
// ReadConfiguration puts it back to its defaults first, so a second reading inherits nothing.
setup_settings setup;

const char INI_SECTION_NAME[] = "zdemo";

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  // A text of blanks only has no first character to keep; without this return, substr would get
  // npos as its start and throw.
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// A private profile value: section and key in any case, blanks around the
// value and a pair of quotes around it removed.
bool ini_get_string(const char* key, std::string* value) {
  char path[PATH_MAX_LEN];
  FILE* f = fopen(resolve_path(path, INI_FILE_NAME), "r");
  if (!f) return false;
  char line[1024];
  bool in_section = false, found = false;
  while (!found && fgets(line, sizeof line, f)) {
    std::string text = trim(line);
    if (text.empty() || text[0] == ';') continue;
    if (text[0] == '[') {
      size_t end = text.find(']');
      // For "[zdemo]" the bracket is at 6, so substr(1, 5) gives "zdemo". A header without "]"
      // counts as a foreign section, and its keys are skipped.
      in_section = end != std::string::npos && strcasecmp(text.substr(1, end - 1).c_str(), INI_SECTION_NAME) == 0;
      continue;
    }
    size_t equals = text.find('=');
    if (!in_section || equals == std::string::npos) continue;
    if (strcasecmp(trim(text.substr(0, equals)).c_str(), key) != 0) continue;
    *value = trim(text.substr(equals + 1));
    // Needs two characters, so that a lone quote is not taken as both ends. "My Game" with its
    // quotes has 9 characters and becomes the 7 between them; blanks inside the quotes stay,
    // because trimming came before.
    if (value->size() >= 2 && value->front() == '"' && value->back() == '"') *value = value->substr(1, value->size() - 2);
    // Ends the loop, so the first of several equal keys wins.
    found = true;
  }
  fclose(f);
  return found;
}

// A missing key leaves *flag at its default. A present one is reduced to 0 or 1: "2" gives 1,
// while a text without a leading number, such as "yes", gives 0.
void ini_get_flag(const char* key, int* flag) {
  std::string value;
  if (ini_get_string(key, &value)) *flag = atoi(value.c_str()) != 0 ? 1 : 0;
}

bool file_there(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::string text(int id) { return GetLangText(id); }

// The three links of a group: the program, the readme, the uninstaller.
void create_group_links(const std::string& folder, const std::string& readme, const std::string& uninstaller) {
  // The title is handed on in the 8-bit code page, since shell_create_link converts the shown name
  // itself; only the file name is converted here.
  std::string title = setup.IcontitleStr;
  shell_create_link(folder, file_name_of(text_to_utf8(title.c_str())) + ".desktop", title,
                    setup.main_program_path, setup.InstallPath.c_str());
  // An empty path means that the document is not installed, and its link is left out; the same
  // holds for the uninstaller below.
  if (!readme.empty()) {
    std::string name = text(README_TITLE) + setup.ReadMeAdditionStr;
    shell_create_link(folder, file_name_of(text_to_utf8(name.c_str())) + ".desktop", name, readme, nullptr);
  }
  if (!uninstaller.empty()) {
    std::string name = text(T_UNINSTALL) + " " + title;
    shell_create_link(folder, file_name_of(text_to_utf8(name.c_str())) + ".desktop", name, uninstaller,
                      setup.InstallPath.c_str());
  }
}

}  // namespace

// The numbers follow the column order of the text tables: 0 English, 1 German, 2 French, 3
// Italian, 4 Danish.
int language_from_locale() {
  std::string language = get_user_locale_language();
  if (language == "de") return 1;
  if (language == "fr") return 2;
  if (language == "it") return 3;
  if (language == "da") return 4;
  return 0;
}

void ReadLanguageFrom(const char* file) {
  char path[PATH_MAX_LEN];
  FILE* f = fopen(resolve_path(path, file), "r");
  if (!f) return;
  char line[256];
  const char key[] = "language = ";
  while (fgets(line, sizeof line, f)) {
    // sizeof counts the closing zero, so 12 - 1 = 11 characters are compared. The match is exact,
    // including the case and the single blanks around "=".
    if (strncmp(line, key, sizeof key - 1) != 0) continue;
    set_inst_language(GetLanguageFromString(line + sizeof key - 1));
    break;
  }
  fclose(f);
}

const setup_settings& get_setup_settings() { return setup; }
setup_settings& edit_setup_settings() { return setup; }

bool ReadConfiguration() {
  setup = setup_settings();
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return false;
  set_install_dir(cwd);
  std::string value;
  if (ini_get_string("Lang", &value) && !value.empty()) {
    setup.LanguageStr = value;
    // The first six characters decide: "config/x.cfg" is opened as a file holding a language line,
    // any other value is itself the language name.
    if (value.compare(0, 6, "config") == 0 || value.compare(0, 6, "CONFIG") == 0)
      ReadLanguageFrom(value.c_str());
    else
      set_inst_language(GetLanguageFromString(value.c_str()));
  } else {
    set_inst_language(language_from_locale());
  }
  struct Required {
    const char* key;
    std::string* value;
  };
  const Required required[] = {{"ExeName", &setup.ProgFileName}, {"IconName", &setup.IcontitleStr},
                               {"GroupName", &setup.GroupnameStr}};
  // Stops at the first missing key, so the user sees one error box. Presence is what counts: a key
  // with an empty value passes.
  for (const Required& r : required) {
    if (ini_get_string(r.key, r.value)) continue;
    char message[512];
    snprintf(message, sizeof message, "%s key not found in ini file %s", r.key, INI_FILE_NAME);
    platform_message_box(nullptr, message, "Error !", MB_OK | MB_ICONERROR);
    return false;
  }
  // Results are ignored from here on: optional keys that are missing keep their defaults.
  ini_get_string("ReadMeAdd", &setup.ReadMeAdditionStr);
  ini_get_flag("WithStartMenu", &setup.create_start_menu);
  ini_get_flag("WithRunProgram", &setup.run_program);
  ini_get_flag("IsUpdate", &setup.is_update);
  // Set only once the required keys are there, because the program path is built from ExeName.
  setup.InstallPath = cwd;
  setup.main_program_path = setup.InstallPath + "/" + setup.ProgFileName;
  return true;
}

void CreateDesktopIcon() {
  char path[PATH_MAX_LEN];
  std::string readme = resolve_path(path, (setup.InstallPath + "/" + text(README_TEXT)).c_str());
  if (!file_there(readme)) readme.clear();
  std::string uninstaller = setup.InstallPath + "/" + UNINSTALLER_NAME;
  if (!file_there(uninstaller)) uninstaller.clear();
  // Taken now and not while reading, because the dialog may have replaced the group name.
  std::string group = file_name_of(text_to_utf8(setup.GroupnameStr.c_str()));
  std::string folder;
  if (setup.create_start_menu && shell_get_start_menu_folder_location(&folder)) {
    shell_create_folder(folder, group);
    // Done whether or not the folder was new: an existing group folder is reused for the links.
    shell_append_folder(&folder, group);
    create_group_links(folder, readme, uninstaller);
  }
  std::string desktop;
  if (setup.create_icon && shell_get_desktop_folder_location(&desktop)) {
    std::string title = setup.IcontitleStr;
    shell_create_link(desktop, file_name_of(text_to_utf8(title.c_str())) + ".desktop", title,
                      setup.main_program_path, setup.InstallPath.c_str());
  }
  // Asks for the location again, as the branch above runs only when the single icon is wanted.
  if (setup.create_desktop_folder && shell_get_desktop_folder_location(&desktop)) {
    shell_create_folder(desktop, group);
    shell_append_folder(&desktop, group);
    create_group_links(desktop, readme, uninstaller);
  }
}

int setup_program(const std::function<void()>& dialog) {
  use_setup_texts();
  if (!ReadConfiguration()) return 1;
  // Language 5 needs the Central European code page, the others the Western one. Set before the
  // dialog and the links, which use the 8-bit texts.
  set_text_code_page(get_inst_language() == 5 ? 1250 : 1252);
  set_uninst_list_folder(setup.InstallPath.c_str());
  uinst_add_base(setup.IcontitleStr.c_str(), text(LANG_STRING).c_str(), setup.InstallPath.c_str());
  // Returns no result, so the links are written from the settings as they stand, however the
  // dialog was ended.
  dialog();
  CreateDesktopIcon();
  uinst_add_fini();
  // The bridge program by its argument vector, never through a shell.
  if (setup.run_program) run_program({setup.main_program_path});
  return 0;
}
