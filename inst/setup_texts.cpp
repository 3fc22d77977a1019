// The setup program's own texts above the shared ones.
#include "inst/texts.h"

namespace {

// Generated from data/LIB/STRINGS/setup-texts.tsv (8-bit escapes).
const lang_text_row setup_rows[] = {
    {41, {"Start", "Start", "D\xE9marrer", "Esegui", "Start", "Uruchomi\xE6"}},
    {42,
     {"%s installation",
      "%s-Installation",
      "%s installation",
      "%s installazione",
      "%s Installationen",
      "%s installation"}},
    {43, {"%s update", "%s-Update", "%s update", "%s update", "%s update", "%s update"}},
    {44,
     {"The update program should create :",
      "Das Update-Programm soll erzeugen :",
      "Le programme d'update devrait cr\xE9" "er:",
      "The update program should create :",
      "The update program should create :",
      "The update program should create :"}},
    {45, {"Missing!", "Fehlt!", "Manquant!", "Persa!", "Mangler!", "Brakuj\xB9" "cy!"}},
};

}  // namespace

// Makes these rows the program's own texts. The count comes from the array size, so a row added to
// the table is included without another change. The ids 41 to 45 also occur in the uninstaller's
// enum with other meanings, so each program must select its own table.
void use_setup_texts() { set_own_texts(setup_rows, (int)(sizeof setup_rows / sizeof setup_rows[0])); }

// Gives out the rows without making them current; the array is static, so the pointer stays valid.
const lang_text_row* setup_text_rows(int* count) {
  *count = (int)(sizeof setup_rows / sizeof setup_rows[0]);
  return setup_rows;
}
