// The bidding-system files that the system dialog lists, copies and
// deletes: typed names, families and the copy with a new description.
// Plain C++.
#pragma once
#include <string>

const int SYSTEM_COPY_NAME_MAX = 29;
const int SYSTEM_DESCRIPTION_MAX = 79;

// A typed system name: only letters A-Z and a-z, digits, '-' and '_' (the
// empty name too; it makes a copy do nothing).
bool is_plain_system_name(const char* name);

enum SystemCopyResult { COPY_DONE = 0, COPY_EXISTS = 1, COPY_UNREADABLE = 2, COPY_BAD_NAME = 3 };
// Copies the system file old_name to new_name, every ".description" line
// replaced by the new description in the language of the key ("eng", ...).
// The new file is written whole or not at all; an existing one is kept.
SystemCopyResult copy_bidding_system(const char* old_name, const char* new_name, const char* description,
                                     const char* language_key);

// The family filter buttons: id and letter ('X' all families).
struct SystemFamilyButton {
  int id;
  char letter;
};
const int SYSTEM_FAMILIES = 10;
extern const SystemFamilyButton SYSTEM_FAMILY_BUTTONS[SYSTEM_FAMILIES];
// The button id of a letter; 0 for none.
int system_family_button(char letter);
