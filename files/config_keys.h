// The configuration keys: one row per key with the function that applies its
// line and the function that writes it. Each folder exports one constant
// table of the keys it owns; the program hands the list of tables over once
// (set_config_tables). Reading a line and writing a configuration file both
// go through the rows; this part keeps only the generic dispatch.
#pragma once
#include <cstddef>
#include <string>

#include "files/config_reader.h"

// How much a file writes of a key.
enum ConfigWriteMode {
  CONFIG_WRITE_CHANGED,  // what differs from the base configuration's value
  CONFIG_WRITE_ALL,      // every value (the conventions text)
  CONFIG_WRITE_STATE,    // as CHANGED, for B-AUTO: values with a file of their own are saved there
};

// What a writer asks of a key: where the lines go, how much, and the
// save-state letter when the match-control file is written ('0', 'D', 'F', 'C').
struct ConfigWrite {
  std::string* out;
  ConfigWriteMode mode;
  char savestate;
};

// Applies a line with the origin letter of config_origin(); 1 applied, 0 refused.
typedef int (*ConfigKeyRead)(const ConfigLine& line, char origin);
// Appends the key's lines when they are due. key is the second keyword asked
// for (a row for a whole section gets the one the file names, or nullptr).
typedef void (*ConfigKeyWrite)(const char* key, const ConfigWrite& to);

struct ConfigKey {
  const char* section;   // first keyword
  const char* key;       // second keyword; nullptr: every key of the section no other row names
  ConfigKeyRead read;
  ConfigKeyWrite write;  // nullptr: never written
};

struct ConfigKeyTable {
  const ConfigKey* rows;
  size_t count;
};

template <size_t N>
constexpr ConfigKeyTable make_config_key_table(const ConfigKey (&rows)[N]) {
  return ConfigKeyTable{rows, N};
}

// The tables the configuration reads and writes through (the list stays the
// caller's); nothing is known before the first call.
void set_config_tables(const ConfigKeyTable* const* tables, size_t count);
const ConfigKeyTable* const* get_config_tables(size_t* count);

// One parsed line: the row of its first and second keyword applies it. A
// line no row takes is reported ("--- unknown first keyword <...>" or
// "--- unknown second keyword <...>") and refused.
int process_config_line(const ConfigLine& line);
// Reports the line's second keyword as unknown; answers 0.
int refuse_unknown_config_key(const ConfigLine& line);
// Writes one key through its row; name is "section.key" or "section".
// Nothing is written for a key no table holds.
void write_config_key(const char* name, const ConfigWrite& to);

// Helpers for the rows of every folder.
int accept_config_line(const ConfigLine& line, char origin);  // 1: taken, nothing to do
int refuse_config_line(const ConfigLine& line, char origin);  // 0: refused without a report
// A switch value is on only when it is "1".
bool is_config_switch_on(const char* value);
int config_number(const char* value);
// The key slot after the last key holds "=": such a key counts as absent.
const char* config_key_or_null(const ConfigLine& line, int index);
// "N..." 0 (N/S), "E..." 1 (E/W), -1 otherwise.
int config_side_of_key(const char* key);
// "N/S" or "E/W" as the files write them.
const char* config_side_name(int side);

// The keys of the configuration record and of the game core.
extern const ConfigKeyTable files_config_keys;
