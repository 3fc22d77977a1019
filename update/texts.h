// The updater's user-interface language and its own text table: 39 text
// ids in six languages, 8-bit (Windows-1252; Windows-1250 for Polish).
#pragma once

enum : int {
  UT_LANG_CODE = 0, UT_EXIT = 5, UT_LOOK_FOR_UPDATES = 10, UT_DOWNLOAD_AND_INSTALL = 11,
  UT_INFORMATION_TEXT = 16, UT_TITLE = 21, UT_FINISHED = 23, UT_FINISHED_NOT_ALL = 24,
  UT_UP_TO_DATE = 25, UT_ABORT_QUESTION = 26, UT_INFORMATION = 27, UT_QUESTION = 28,
  UT_LOOKING = 29, UT_DOWNLOADING = 30, UT_COPYING = 31, UT_FAILED = 36, UT_PROGRAM_RUNS = 37,
  UT_MISSING = 38
};
const int UPDATE_TEXT_LAST = 38;

// The text of an id in the current language; ids above the table and ids
// that hold no text give "Missing!".
const char* GetLangText(int id);
// Sets the language whose code (text 0: "eng", "deu", ...) equals the
// value exactly; false (language unchanged) otherwise.
bool SetCurrentLanguage(const char* code);
int get_update_language();
void set_update_language(int language);
// The language of the main program's base configuration below the root
// ("config/b-init.cfb", else "config/t-init.cfb", key "language"); when
// neither names a language code, the user's locale; else English.
void ReadLanguageConfig(const char* root);

// The table's rows, for the test that keeps them in step with their data file.
struct update_text_row {
  int id;
  const char* text[6];
};
const update_text_row* update_text_rows(int* count);
