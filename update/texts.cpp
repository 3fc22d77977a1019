/*
 * Holds the updater's texts in six languages and decides which language is shown. One index,
 * iLanguage, picks the column for GetLangText; ReadLanguageConfig sets it from the bridge
 * program's configuration or, failing that, from the user's locale, so it has to run before texts
 * are fetched. The table's columns, its first row of codes and LOCALE_LANGUAGES share one order,
 * and a new language needs the same place in each. The texts are 8-bit, and the code page that
 * fits them depends on the language: main chooses it from the index.
 */
#include "update/texts.h"

#include <cstring>
#include <string>

#include "core/fileutil.h"
#include "platform/locale.h"
#include "update/parser.h"

namespace {

// Column of the current language, 0 to 5; English until something else is set. Both setters keep
// it in that range, because GetLangText uses it as an array index without a check.
int iLanguage = 0;

// Generated from data/LIB/STRINGS/updater-texts.tsv (8-bit escapes).
const update_text_row texts[] = {
    {0, {"eng", "deu", "fra", "ita", "dan", "pol"}},
    {5, {"E&xit", "&Ende", "&Quitter", "E&xit", "&Ud", "Wyjd\x9F"}},
    {10,
     {"&Look for available updates",
      "&Pr\xFC" "fen auf verf\xFCgbare Updates",
      "&Recherche des mises \xE0 jour disponibles",
      "&Cerca aggiornamenti disponibili",
      "&Se efter foreliggende opdateringer",
      "&Look for available updates [pol]"}},
    {11,
     {"Download and install updates",
      "Updates herunterladen und installieren",
      "T\xE9l\xE9" "chargement et installation des mises \xE0 jour",
      "Scarica e installa gli aggiornamenti",
      "Hent og installer opdateringer",
      "Download and install updates [pol]"}},
    {16,
     {"If you click on the button 'Look for available updates' below,\r\n"
       "the update program looks at the Internet homepage of Zentor Software\r\n"
       "if there are any updates for the bridge program.\r\n"
       "If so they can be installed as next step.\r\n"
       "During this installation of the updates the bridge program\r\n"
       "itself may not run!\r\n"
       "\r\n"
       "Please note that the update program can only access the Internet\r\n"
       "if the PC is either always connected to the Internet\r\n"
       "or if you connect it before clicking on the button below.\r\n",
      "Wenn Sie unten auf die Schaltfl\xE4" "che 'Pr\xFC" "fen auf verf\xFCgbare Updates' klicken,\r\n"
       "sieht das Update-Programm auf der Internetseite von Zentor Software nach,\r\n"
       "ob es Updates f\xFCr das Bridge-Programm gibt.\r\n"
       "Wenn ja, k\xF6nnen sie im n\xE4" "chsten Schritt installiert werden.\r\n"
       "W\xE4hrend der Installation der Updates darf das Bridge-Programm\r\n"
       "selbst nicht laufen!\r\n"
       "\r\n"
       "Bitte beachten Sie: Das Update-Programm kann nur dann auf das Internet zugreifen,\r\n"
       "wenn der PC st\xE4ndig mit dem Internet verbunden ist\r\n"
       "oder wenn Sie die Verbindung herstellen, bevor Sie unten auf die Schaltfl\xE4" "che klicken.\r\n",
      "Si vous cliquez ci-dessous sur le bouton 'Recherche des mises \xE0 jour disponibles',\r\n"
       "le programme de mise \xE0 jour consulte le site Internet de Zentor Software\r\n"
       "pour savoir s'il existe des mises \xE0 jour du logiciel de bridge.\r\n"
       "Si c'est le cas, elles peuvent \xEAtre install\xE9" "es \xE0 l'\xE9tape suivante.\r\n"
       "Pendant l'installation des mises \xE0 jour, le logiciel de bridge\r\n"
       "lui-m\xEAme ne doit pas \xEAtre lanc\xE9 !\r\n"
       "\r\n"
       "Veuillez noter que le programme de mise \xE0 jour ne peut acc\xE9" "der \xE0 Internet\r\n"
       "que si le PC est connect\xE9 en permanence \xE0 Internet\r\n"
       "ou si vous \xE9tablissez la connexion avant de cliquer sur le bouton ci-dessous.\r\n",
      "Se fai clic qui sotto sul pulsante 'Cerca aggiornamenti disponibili',\r\n"
       "il programma di aggiornamento controlla sul sito Internet di Zentor Software\r\n"
       "se esistono aggiornamenti del programma di bridge.\r\n"
       "In tal caso possono essere installati nel passo successivo.\r\n"
       "Durante l'installazione degli aggiornamenti il programma di bridge\r\n"
       "non deve essere in esecuzione!\r\n"
       "\r\n"
       "Nota: il programma di aggiornamento pu\xF2 accedere a Internet\r\n"
       "solo se il PC \xE8 sempre collegato a Internet\r\n"
       "o se lo colleghi prima di fare clic sul pulsante qui sotto.\r\n",
      "N\xE5r du klikker p\xE5 knappen 'Se efter foreliggende opdateringer' nedenfor,\r\n"
       "ser opdateringsprogrammet p\xE5 Zentor Softwares hjemmeside p\xE5 internettet efter,\r\n"
       "om der findes opdateringer til bridgeprogrammet.\r\n"
       "Hvis der g\xF8r, kan de installeres i n\xE6ste trin.\r\n"
       "Mens opdateringerne installeres, m\xE5 bridgeprogrammet\r\n"
       "ikke selv k\xF8re!\r\n"
       "\r\n"
       "Bem\xE6rk, at opdateringsprogrammet kun kan komme p\xE5 internettet,\r\n"
       "hvis pc'en enten altid er forbundet med internettet,\r\n"
       "eller hvis du opretter forbindelsen, f\xF8r du klikker p\xE5 knappen nedenfor.\r\n",
      "Po klikni\xEA" "ciu przycisku poni\xBF" "ej program aktualizacji sprawdzi\r\n"
       "na stronie internetowej Zentor Software,\r\n"
       "czy s\xB9 dost\xEApne aktualizacje programu bryd\xBFowego.\r\n"
       "Je\x9Cli tak, mo\xBFna je zainstalowa\xE6 w nast\xEApnym kroku.\r\n"
       "Podczas instalacji aktualizacji sam program bryd\xBFowy\r\n"
       "nie mo\xBF" "e by\xE6 uruchomiony!\r\n"
       "\r\n"
       "Uwaga: program aktualizacji mo\xBF" "e po\xB3\xB9" "czy\xE6 si\xEA z Internetem tylko wtedy,\r\n"
       "gdy komputer jest stale po\xB3\xB9" "czony z Internetem\r\n"
       "lub gdy po\xB3\xB9" "czysz go przed klikni\xEA" "ciem przycisku poni\xBF" "ej.\r\n"}},
    {21,
     {"Zentor Software Update Program",
      "Zentor Software Update-Programm",
      "Mise \xE0 jour du logiciel bridge",
      "Aggiornamento del Software Zentor",
      "Zentor Software Opdateringsprogram",
      "Zentor Software Update Program [pol]"}},
    {23,
     {"Update finished successfully",
      "Update erfolgreich beendet",
      "Mise \xE0 jour effectu\xE9" "e avec succ\xE8s",
      "Aggiornamento concluso con successo",
      "Opdateringen lykkedes og er afsluttet",
      "Update finished successfully [pol]"}},
    {24,
     {"Update finished, but some files could not be replaced\r\n"
       "(the list of the update program names them).\r\n"
       "Please close the bridge program and then start the update program\r\n"
       "again\r\n",
      "Update beendet, aber einige Dateien konnten nicht ersetzt werden\r\n"
       "(die Liste des Update-Programms nennt sie).\r\n"
       "Bitte beenden Sie das Bridge-Programm und starten Sie dann das Update-Programm\r\n"
       "noch einmal\r\n",
      "Mise \xE0 jour termin\xE9" "e, mais certains fichiers n'ont pas pu \xEAtre remplac\xE9s\r\n"
       "(la liste du programme de mise \xE0 jour les indique).\r\n"
       "Veuillez fermer le logiciel de bridge, puis relancer\r\n"
       "le programme de mise \xE0 jour\r\n",
      "Aggiornamento concluso, ma alcuni file non sono stati sostituiti\r\n"
       "(sono indicati nell'elenco del programma di aggiornamento).\r\n"
       "Chiudere il programma di bridge e poi avviare di nuovo\r\n"
       "il programma di aggiornamento\r\n",
      "Opdateringen er afsluttet, men nogle filer kunne ikke erstattes\r\n"
       "(opdateringsprogrammets liste n\xE6vner dem).\r\n"
       "Luk venligst bridgeprogrammet, og start derefter opdateringsprogrammet\r\n"
       "igen\r\n",
      "Aktualizacja zako\xF1" "czona, ale niekt\xF3rych plik\xF3w nie uda\xB3o si\xEA zast\xB9pi\xE6\r\n"
       "(wymienia je lista programu aktualizacji).\r\n"
       "Zamknij program bryd\xBFowy, a nast\xEApnie\r\n"
       "ponownie uruchom program aktualizacji\r\n"}},
    {25,
     {"The bridge program is already up to date",
      "Das Bridge-Programm ist bereits auf dem neuesten Stand",
      "Le logiciel de bridge est d\xE9j\xE0 \xE0 jour",
      "Il programma \xE8 gi\xE0 aggiornato",
      "Bridgeprogrammet er allerede up to date",
      "The bridge program is already up to date[pol]"}},
    {26,
     {"Update is in progress, do you want to abort it?",
      "Das Update l\xE4uft gerade, wollen Sie es abbrechen?",
      "La mise \xE0 jour est en cours. Souhaitez-vous l\x92interrompre ?",
      "L\x92" "aggiornamento \xE8 in corso, si desidera interromperlo?",
      "Opdateringen er i gang; \xF8nsker du at afbryde den?",
      "Update is in progress, do you want to abort it?[pol]"}},
    {27,
     {"Information",
      "Information",
      "Information",
      "Information",
      "Information",
      "Informacja"}},
    {28, {"Question", "Frage", "Question", "Domanda", "Sp\xF8rgsm\xE5l", "Pytanie"}},
    {29,
     {"Looking for updates...",
      "Pr\xFC" "fen auf Updates...",
      "Recherche les mises \xE0 jour...",
      "Ricerca degli aggiornamenti...",
      "Ser efter opdateringer...",
      "Looking for updates[pol] ..."}},
    {30,
     {"Downloading file %s ...",
      "Datei %s herunterladen ...",
      "T\xE9l\xE9" "charge le fichier %s ...",
      "Scaricamento del file %s ...",
      "Hent filen %s ...",
      "Downloading file %s [pol]"}},
    {31,
     {"Copying file %s",
      "Datei %s kopieren",
      "Copier ficher %s",
      "Copiare file %s",
      "Kopiere filen %s",
      "Skopiowa\xE6 pliku %s"}},
    {36,
     {"Update failed!",
      "Update gescheitert!",
      "La mise \xE0 jour a \xE9" "chou\xE9 !",
      "Aggiornamento non riuscito!",
      "Opdateringen lykkedes ikke!",
      "Update failed [pol]!"}},
    {37,
     {"The bridge program is running.\r\n"
       "Please close it and then start the update program again.\r\n",
      "Das Bridge-Programm l\xE4uft.\r\n"
       "Bitte beenden Sie es und starten Sie dann das Update-Programm noch einmal.\r\n",
      "Le logiciel de bridge est en cours d'ex\xE9" "cution.\r\n"
       "Veuillez le fermer, puis relancer le programme de mise \xE0 jour.\r\n",
      "Il programma di bridge \xE8 in esecuzione.\r\n"
       "Chiuderlo e poi avviare di nuovo il programma di aggiornamento.\r\n",
      "Bridgeprogrammet k\xF8rer.\r\n"
       "Luk det venligst, og start derefter opdateringsprogrammet igen.\r\n",
      "Program bryd\xBFowy jest uruchomiony.\r\n"
       "Zamknij go, a nast\xEApnie ponownie uruchom program aktualizacji.\r\n"}},
    {38, {"Missing!", "Fehlt!", "Manquant!", "Persa!", "Mangler!", "Brakuj\xB9" "cy!"}},
};
// Worked out from the table, so rows can be added or dropped without a change here. In the rows
// above, a literal is split after an escape when the next letter is also a hex digit, as in "\xFC"
// "fen": unsplit, the compiler would read the f as part of the escape.
const int TEXT_ROWS = sizeof texts / sizeof texts[0];

// Two-letter locale codes in the column order of the table, so that a position here is directly a
// language index: "it" stands at 3, as "ita" does in the first row.
const char* const LOCALE_LANGUAGES[6] = {"en", "de", "fr", "it", "da", "pl"};

// Fetches the raw value of the "language" key from one configuration file. False covers a lack of
// memory, an unreadable file, a missing key and a key line without "="; the caller treats them
// alike.
bool read_language_key(const char* full, char* value, size_t size) {
  config_list* list = ParserInit();
  if (!list) return false;
  // The key is looked up only after a complete read; a list that was filled in part is not
  // searched.
  bool found = ParserReadFromFile(list, full) == PARSER_OK &&
               ParserGetKey(list, "language", value, size) == PARSER_OK;
  // Reached after success and failure alike. The value already lies in the caller's buffer, so the
  // list is no longer needed.
  ParserDestroy(list);
  return found;
}

}  // namespace

// Gives the text in the current language from the static table, so the caller must not free it. A
// pointer fetched earlier keeps showing the old language after a change. Texts such as 30 and 31
// come with their %s still in place for the caller to fill. Id 0 gives the code of the current
// language, for example "deu".
const char* GetLangText(int id) {
  if (id > UPDATE_TEXT_LAST) id = UPDATE_TEXT_LAST;
  // The ids have gaps (0, 5, 10, 11, 16 and so on), so an id is not a row number and has to be
  // searched for.
  for (const update_text_row& row : texts)
    if (row.id == id) return row.text[iLanguage];
  // An id in a gap, such as 12, or a negative one ends here and shows the last text instead of
  // returning null. The row for UPDATE_TEXT_LAST must therefore stay in the table: without it this
  // call would repeat itself without end.
  return GetLangText(UPDATE_TEXT_LAST);
}

// Compares the code with the first row of the table, which must remain the row of language codes.
// The match is exact, including case: "fra" selects column 2, "FRA" nothing.
bool SetCurrentLanguage(const char* code) {
  for (int language = 0; language < 6; language++)
    if (strcmp(code, texts[0].text[language]) == 0) {
      iLanguage = language;
      return true;
    }
  // An unknown code leaves the current language as it was; ReadLanguageConfig then falls back to
  // the locale.
  return false;
}

int get_update_language() { return iLanguage; }
// An index outside the table, such as -1 or 6, becomes 0, English, and is not reported.
void set_update_language(int language) { iLanguage = language >= 0 && language < 6 ? language : 0; }

// Sets the language for the whole run. The configuration files are tried first, in the order of
// the list; the user's locale counts only when they yield no known language code.
void ReadLanguageConfig(const char* root) {
  char value[255] = "";
  bool configured = false;
  for (const char* name : {"config/b-init.cfb", "config/t-init.cfb"}) {
    char full[PATH_MAX_LEN];
    resolve_path(full, (std::string(root) + "/" + name).c_str());
    // Only a file that is absent lets the next name have its turn.
    if (!file_exists(full)) continue;
    // Both steps must succeed: a key that is present but holds an unknown code counts as not
    // configured.
    configured = read_language_key(full, value, sizeof value) && SetCurrentLanguage(value);
    // The first file that exists decides alone. If b-init.cfb is there but has no usable language,
    // t-init.cfb is not consulted and the locale is used.
    break;
  }
  if (configured) return;
  std::string locale = get_user_locale_language();
  // The loop below sets a language only on a match, so this reset is what makes English the result
  // for other locales.
  set_update_language(0);
  // Equality is needed, so the locale has to be the bare language code: "pl" gives 5, while "sv"
  // or "de_DE" would match nothing and stay at 0.
  for (int language = 0; language < 6; language++)
    if (locale == LOCALE_LANGUAGES[language]) set_update_language(language);
}

// Hands out the table itself, not a copy, with its number of rows; the row of language codes is
// included in the count.
const update_text_row* update_text_rows(int* count) {
  *count = TEXT_ROWS;
  return texts;
}
