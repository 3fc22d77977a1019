// The user's language as the desktop session sets it (the locale
// variables LC_ALL, LC_MESSAGES and LANG, in that order of precedence).
#pragma once
#include <string>

// The language part of the locale in lower case ("de" of "de_AT.UTF-8"),
// or "" for the C/POSIX locale or none.
std::string get_user_locale_language();
