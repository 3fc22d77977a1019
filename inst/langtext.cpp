/*
 * Looks up a text by id in the current language, first in the shared rows and then in the
 * program's own, and expands its "$" escapes into one rotating buffer. The language, the own rows
 * and the two inserted names are file-level state to be set before texts are fetched. Results are
 * pointers into the shared buffer, so a caller that keeps a text for long must copy it.
 */
#include "inst/langtext.h"

#include <cstring>

namespace {

int iLanguage = 0;
// Only the pointer is kept, so the caller's rows must live as long as texts are fetched; the same
// holds for the two names below.
const lang_text_row* own_rows = nullptr;
int own_count = 0;
const char* program_name = "???";
const char* default_folder = "./";

char buffer[1024];
// Offset just behind the last text's zero, where the next text starts.
int last_j = 0;

// Generated from data/LIB/STRINGS/inst-texts.tsv (8-bit escapes).
const lang_text_row common_rows[] = {
    {0, {"eng", "deu", "fra", "ita", "dan", "pol"}},
    {1, {"&Ok", "&Ok", "&Ok", "&Ok", "&O.k.", "&Ok"}},
    {11, {"Error !", "Fehler !", "Erreur !", "Errore!", "Fejl!", "B\xB3\xB9" "d"}},
    {12, {"Question", "Frage", "Question", "Domanda", "Sp\xF8rgsm\xE5l", "Pytanie"}},
    {13,
     {"Information",
      "Information",
      "Information",
      "Information",
      "Information",
      "Informacja"}},
    {17,
     {"Uninstall",
      "Deinstall",
      "D\xE9sinstall",
      "Disinstallazione",
      "Afinstaller",
      "Deinstaluj"}},
    {30,
     {"The installation program should create :",
      "Das Installationsprogramm soll erzeugen :",
      "Le programme d'installation va cr\xE9" "er :",
      "Il programma di installazione creer\xE0 :",
      "Installationen skal danne :",
      "Program instalacyjny powinien utworzy\xE6 :"}},
    {31,
     {"an entry in the applications menu",
      "einen Eintrag im Anwendungsmen\xFC",
      "une entr\xE9" "e dans le menu des applications",
      "un'entrata nel men\xF9 delle applicazioni",
      "en indgang i programmenuen",
      "wpis w menu aplikacji"}},
    {32,
     {"an icon at the desktop",
      "ein Symbol am Desktop",
      "une ic\xF4ne sur le bureau",
      "un'icona sul desktop",
      "et ikon p\xE5 skrivebordet",
      "ikon\xEA na pulpicie"}},
    {33,
     {"an icon in the folder",
      "ein Symbol im Ordner",
      "une ic\xF4ne dans le dossier",
      "un'icona sul gruppo",
      "et ikon i mappen",
      "ikon\xEA w folderze"}},
    {39, {"Readme", "Liesmich", "Lisezmoi", "Leggimi", "Laesmig", "CzytajTo"}},
    {40,
     {"README.TXT",
      "LIESMICH.TXT",
      "LISEZMOI.TXT",
      "LEGGIMI.TXT",
      "LAESMIG.TXT",
      "CZYTAJTO.TXT"}},
};

const char* const LANGUAGE_CODES[6] = {"eng", "deu", "fra", "ita", "dan", "pol"};

// Shared rows win: an own row with the same id would never be found.
const char* find_text(int id) {
  for (const lang_text_row& row : common_rows)
    if (row.id == id) return row.text[iLanguage];
  for (int i = 0; i < own_count; i++)
    if (own_rows[i].id == id) return own_rows[i].text[iLanguage];
  return nullptr;
}

}  // namespace

void set_own_texts(const lang_text_row* rows, int count) {
  own_rows = rows;
  own_count = count;
}

const lang_text_row* common_text_rows(int* count) {
  *count = (int)(sizeof common_rows / sizeof common_rows[0]);
  return common_rows;
}

int get_inst_language() { return iLanguage; }
void set_inst_language(int language) { iLanguage = language >= 0 && language < 6 ? language : 0; }

void set_text_names(const char* program, const char* folder) {
  program_name = program;
  default_folder = folder;
}

const char* GetLangText(int id) {
  // Takes the last row's id as the highest, so the own rows must end with their largest id.
  int last = own_count > 0 ? own_rows[own_count - 1].id : COMMON_TEXT_LAST;
  const char* text = find_text(id > last ? last : id);
  // Reached for an id within the range that has no row.
  if (!text) text = find_text(last);
  if (!text) text = "";
  int j = last_j;
  // The 100 spare bytes leave room for inserted names. With last_j = 900 and a text of 30, 1030
  // reaches 1024, so writing restarts at 0 over the oldest texts.
  if ((int)strlen(text) + last_j + 100 >= (int)sizeof buffer) j = 0;
  // Keeps one byte free for the terminating zero; longer expansions are cut there.
  const int end = (int)sizeof buffer - 1;
  int start = j;
  auto put = [&](const char* s) {
    while (*s && j < end) buffer[j++] = *s++;
  };
  for (const char* c = text; *c && j < end; c++) {
    if (*c != '$') {
      buffer[j++] = *c;
      continue;
    }
    // Steps to the character after "$". If the text ends there, the loop must be left, or its own
    // increment would pass the terminating zero.
    c++;
    if (*c == '$') buffer[j++] = '$';
    else if (*c == 'P') put(program_name);
    else if (*c == 'D') put(default_folder);
    else if (!*c) break;
  }
  buffer[j++] = 0;
  last_j = j;
  return buffer + start;
}

int GetLanguageFromString(const char* text) {
  // Case matters and only three characters count: "deutsch" gives 1. English needs no test, as it
  // is the fallback.
  for (int language = 1; language < 6; language++)
    if (strncmp(text, LANGUAGE_CODES[language], 3) == 0) return language;
  return 0;
}
