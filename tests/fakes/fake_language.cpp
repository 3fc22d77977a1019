// The user's language for tests of the window code: English, hearts led.
#include "core/language.h"

const char* get_language_folder() { return "ENG"; }
const char* get_strain_name(int strain) {
  static const char* const NAMES[] = {"clubs", "diamonds", "hearts", "spades", "notrump"};
  return strain >= 0 && strain <= 4 ? NAMES[strain] : "?????";
}
int get_lead_suit() { return 2; }
