// The language texts of the setup program and the uninstaller: the texts
// 0-40 that both share, and each program's own texts above them, in six
// languages, 8-bit (Windows-1252; Windows-1250 for Polish). Escapes: "$$"
// gives "$", "$P" the program name, "$D" the default folder; a "$" before
// any other character is dropped with it.
#pragma once

enum : int {
  LANG_STRING = 0, B_OK = 1, E_ERROR = 11, Q_QUESTION = 12, I_INFORMATION = 13, T_UNINSTALL = 17,
  T_ICON_CREATE_LABEL = 30, T_CREATE_START_MENU = 31, T_CREATE_DESKTOP_ICON = 32,
  T_CREATE_DESKTOP_FOLDER = 33, README_TITLE = 39, README_TEXT = 40, COMMON_TEXT_LAST = 40
};

struct lang_text_row {
  int id;
  const char* text[6];
};

// The program's own rows (ids above 40, the last one the text of ids
// beyond the table: "Missing!").
void set_own_texts(const lang_text_row* rows, int count);
const lang_text_row* common_text_rows(int* count);

int get_inst_language();
void set_inst_language(int language);
// The program name for "$P" and the default folder for "$D".
void set_text_names(const char* program_name, const char* default_folder);

// The text of an id in the current language, escapes expanded, in the
// rotating buffer: it stays valid until the buffer wraps over it, so a few
// texts fetched one after the other stay valid together. An id above the
// table, or one that holds no text, gives the table's last text.
const char* GetLangText(int id);
// The language of a text's first three characters: "deu" 1, "fra" 2,
// "ita" 3, "dan" 4, "pol" 5, anything else 0.
int GetLanguageFromString(const char* text);
