// The user's language from the locale variables.
#include "platform/locale.h"
#include <cctype>
#include <cstdlib>

std::string get_user_locale_language() {
  const char* value = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    value = getenv(name);
    if (value && *value) break;
  }
  std::string language;
  // Stops at the first character that is not a letter: "de_AT.UTF-8" gives "de", and "C.UTF-8"
  // gives "c", which is cleared below.
  for (const char* c = value ? value : ""; isalpha((unsigned char)*c); c++)
    language += (char)tolower((unsigned char)*c);
  if (language == "c" || language == "posix") language.clear();
  return language;
}
