/*
 * Routes each configuration line, and each write request by name, to a row of the registered key
 * tables. Both directions find the row through find_row and then call its read or write function.
 * set_config_tables must come first, since without tables no section is known; only the pointer is
 * kept, so the list has to outlive its use.
 */
#include <cstdlib>
#include <cstring>

#include "core/log.h"
#include "files/config_keys.h"

namespace {

const ConfigKeyTable* const* tables = nullptr;
size_t table_count = 0;

// The row of the key: its own row first, else the section's row for every
// other key. section_known tells whether any row names the section.
const ConfigKey* find_row(const char* section, const char* key, bool* section_known) {
  // Held back until every table is searched, so an exact key wins wherever it stands:
  // preference.delay gets its own row although the section's row comes earlier.
  const ConfigKey* whole_section = nullptr;
  *section_known = false;
  for (size_t t = 0; t < table_count; t++) {
    for (size_t i = 0; i < tables[t]->count; i++) {
      const ConfigKey& row = tables[t]->rows[i];
      if (strcmp(row.section, section) != 0) continue;
      *section_known = true;
      if (!row.key) {
        if (!whole_section) whole_section = &row;
      } else if (key && strcmp(row.key, key) == 0) {
        return &row;
      }
    }
  }
  return whole_section;
}

}  // namespace

void set_config_tables(const ConfigKeyTable* const* list, size_t count) {
  tables = list;
  table_count = list ? count : 0;
}

const ConfigKeyTable* const* get_config_tables(size_t* count) {
  *count = table_count;
  return tables;
}

int process_config_line(const ConfigLine& line) {
  bool known;
  const ConfigKey* row = find_row(line.key[0], line.key[1], &known);
  if (row) return row->read(line, config_origin());
  if (known) return refuse_unknown_config_key(line);
  log_message(LOG_SYSERR, "--- unknown first keyword <%s>\n", line.key[0]);
  return 0;
}

int refuse_unknown_config_key(const ConfigLine& line) {
  log_message(LOG_SYSERR, "--- unknown second keyword <%s>\n", line.key[1]);
  return 0;
}

void write_config_key(const char* name, const ConfigWrite& to) {
  char section[CONFIG_KEY_SIZE];
  const char* dot = strchr(name, '.');
  size_t length = dot ? (size_t)(dot - name) : strlen(name);
  // A section name that would not fit with its closing zero is dropped without a message.
  if (length >= sizeof section) return;
  memcpy(section, name, length);
  section[length] = 0;
  // "general.deal_pair" splits into "general" and "deal_pair"; a plain "language" has a null key.
  const char* key = dot ? dot + 1 : nullptr;
  bool known;
  const ConfigKey* row = find_row(section, key, &known);
  if (row && row->write) row->write(key, to);
}

int accept_config_line(const ConfigLine&, char) { return 1; }
int refuse_config_line(const ConfigLine&, char) { return 0; }
bool is_config_switch_on(const char* value) { return strcmp(value, "1") == 0; }
int config_number(const char* value) { return atoi(value); }
const char* config_key_or_null(const ConfigLine& line, int index) {
  // A slot holding "=" counts as an absent key word.
  return strcmp(line.key[index], "=") == 0 ? nullptr : line.key[index];
}
// Only the first letter is tested, so "N/S" gives 0 and "E/W" gives 1.
int config_side_of_key(const char* key) { return key[0] == 'N' ? 0 : key[0] == 'E' ? 1 : -1; }
const char* config_side_name(int side) { return side == 0 ? "N/S" : "E/W"; }
