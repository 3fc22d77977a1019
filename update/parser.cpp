/*
 * Keeps a text file as a linked list of its lines and answers questions by searching that list
 * from the start each time. ParserInit makes the empty list, a read fills it, the lookups and
 * ParserAddEntry work on it, a write puts it back in the same order, and ParserDestroy frees it.
 * Lines that no function understands stay as they are, so they survive a round trip. File lines
 * are split and built in two static buffers shared by all callers, so results from there have to
 * be used or copied before the next call.
 */
#include "update/parser.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/fileutil.h"
#include "update/tracelog.h"

namespace {

// Holds the copy that ParseFileLine cuts into tokens; the pointers it hands out point in here.
char token_buffer[256];
char format_buffer[255];
time_t (*clock_now)() = nullptr;

const char EXPLANATION[] = "explanation";

config_line_struct* last_line(config_list* list) {
  config_line_struct* line = *list;
  while (line && line->next) line = line->next;
  return line;
}

// Walks to the end each time, so the list keeps the order of the file; an empty list gets the line
// in its head cell.
void append_line(config_list* list, config_line_struct* line) {
  config_line_struct* last = last_line(list);
  if (last)
    last->next = line;
  else
    *list = line;
}

// Copies before it frees, so when memory runs out the line keeps its old text.
bool replace_text(config_line_struct* line, const char* text) {
  char* copy = strdup(text);
  if (!copy) return false;
  free(line->text);
  line->text = copy;
  return true;
}

}  // namespace

// Null text counts as an empty line. The zeroed record already ends a list, and both it and its
// text belong to the list once appended.
config_line_struct* allocNewLine(const char* text) {
  auto* line = static_cast<config_line_struct*>(calloc(1, sizeof(config_line_struct)));
  if (!line) return nullptr;
  line->text = strdup(text ? text : "");
  if (!line->text) {
    free(line);
    return nullptr;
  }
  return line;
}

// The cell starts as null, an empty list. When memory runs out the result is null, which the other
// functions answer with PARSER_NO_LIST.
config_list* ParserInit() { return static_cast<config_list*>(calloc(1, sizeof(config_list))); }

int ParserDestroy(config_list* list) {
  if (!list) return PARSER_NO_LIST;
  config_line_struct* line = *list;
  while (line) {
    // Read before the record is freed, since the link lies inside it.
    config_line_struct* next = line->next;
    free(line->text);
    free(line);
    line = next;
  }
  free(list);
  return PARSER_OK;
}

// Fills only an empty list. When memory runs out, the lines read so far stay in the list for
// ParserDestroy.
int ParserReadFromHandle(config_list* list, FILE* file) {
  if (!list) return PARSER_NO_LIST;
  if (*list) return PARSER_NOT_EMPTY;
  char buffer[255];
  while (fgets(buffer, sizeof buffer, file)) {
    char* newline = strchr(buffer, '\n');
    if (newline) *newline = 0;
    // The CR goes first, so that blanks before it are trimmed too. Trimming stops at one
    // character: a line of blanks stays " ", which ParserGetExplanation takes as an empty text
    // line, whereas "" would end the language block.
    size_t len = strlen(buffer);
    // Text mode: a line may end with CR LF.
    if (len > 0 && buffer[len - 1] == '\r') buffer[--len] = 0;
    while (len > 1 && buffer[len - 1] == ' ') buffer[--len] = 0;
    config_line_struct* line = allocNewLine(buffer);
    if (!line) return PARSER_NO_MEMORY;
    append_line(list, line);
  }
  return PARSER_OK;
}

int ParserReadFromFile(config_list* list, const char* path) {
  FILE* file = fopen(path, "r");
  if (!file) return PARSER_CANNOT_OPEN;
  int rc = ParserReadFromHandle(list, file);
  fclose(file);
  return rc;
}

int ParserWriteToHandle(config_list* list, FILE* file) {
  if (!list) return PARSER_NO_LIST;
  for (config_line_struct* line = *list; line; line = line->next) fprintf(file, "%s\n", line->text);
  return PARSER_OK;
}

int ParserWriteToFile(config_list* list, const char* path) {
  if (!list) return PARSER_NO_LIST;
  std::string text;
  for (config_line_struct* line = *list; line; line = line->next) {
    text += line->text;
    text += '\n';
  }
  return write_file_atomic(path, text.data(), text.size()) ? PARSER_OK : PARSER_CANNOT_WRITE;
}

// The first line that begins with key decides, even if it has no "=". Blanks after the "=" are
// skipped: "language = deu" gives "deu". A value too long for dest is cut, still with PARSER_OK.
int ParserGetKey(config_list* list, const char* key, char* dest, size_t size) {
  if (!list) return PARSER_NO_LIST;
  size_t key_len = strlen(key);
  for (config_line_struct* line = *list; line; line = line->next) {
    if (strncmp(line->text, key, key_len) != 0) continue;
    const char* equals = strchr(line->text, '=');
    if (!equals) return PARSER_NO_EQUALS;
    const char* value = equals + 1;
    while (*value == ' ') value++;
    snprintf(dest, size, "%s", value);
    return PARSER_OK;
  }
  return PARSER_NO_KEY;
}

// Collects the text lines below the language code, without their leading blank and with CR LF
// after each. A line that begins otherwise ends the block, but a later block of the same language
// is added to the text.
int ParserGetExplanation(config_list* list, const char* language, char* dest, size_t size) {
  if (!list) return PARSER_NO_LIST;
  if (size == 0) return PARSER_NO_EXPLANATION;
  dest[0] = 0;
  bool in_section = false, in_language = false, added = false;
  size_t used = 1;  // the terminator
  // Appends over the old terminator and cuts what does not fit. With size 8, "abcdef" raises used
  // from 1 to 7; of the following CR LF only the CR fits, used becomes 8 and dest[7] is the
  // terminator.
  auto add = [&](const char* text) {
    size_t len = strlen(text);
    size_t room = size - used;
    if (len > room) len = room;
    memcpy(dest + used - 1, text, len);
    used += len;
    dest[used - 1] = 0;
  };
  for (config_line_struct* line = *list; line; line = line->next) {
    const char* text = line->text;
    if (strcmp(text, EXPLANATION) == 0) {
      in_section = true;
    } else if (in_section && strcmp(text, language) == 0) {
      in_language = true;
    } else if (in_section && in_language) {
      if (text[0] == ' ') {
        add(text + 1);
        add("\r\n");
        added = true;
      } else {
        in_language = false;
      }
    }
  }
  return added ? PARSER_OK : PARSER_NO_EXPLANATION;
}

// Returns 1 as soon as the first word is "file", even if path or date is missing, so callers must
// test those for null. Words after the fourth are ignored.
int ParseFileLine(const char* line, const char** path, const char** date, const char** checksum) {
  *path = *date = nullptr;
  if (checksum) *checksum = nullptr;
  // Works on a copy because strtok_r writes terminators into its text; the list's line stays
  // whole.
  snprintf(token_buffer, sizeof token_buffer, "%s", line ? line : "");
  const char* tokens[4] = {nullptr, nullptr, nullptr, nullptr};
  char* save = nullptr;
  char* token = strtok_r(token_buffer, " ", &save);
  for (int i = 0; token && i < 4; i++) {
    tokens[i] = token;
    token = strtok_r(nullptr, " ", &save);
  }
  if (!tokens[0] || strcmp(tokens[0], "file") != 0) return 0;
  *path = tokens[1];
  *date = tokens[2];
  if (checksum) *checksum = tokens[3];
  return 1;
}

int isFileLine(const char* line) {
  const char *path, *date;
  return ParseFileLine(line, &path, &date, nullptr);
}

// Stops at the first file line without path or date, when the callback has already seen the
// entries before it. The checksum may be null, and the strings last only until the next
// ParseFileLine, so the callback has to copy what it keeps.
int ParserFileEntries(config_list* list, file_entry_callback callback, void* user) {
  if (!list) return PARSER_NO_LIST;
  for (config_line_struct* line = *list; line; line = line->next) {
    const char *path, *date, *checksum;
    if (!ParseFileLine(line->text, &path, &date, &checksum)) continue;
    if (!path || !date) return PARSER_BAD_FILE_LINE;
    callback(path, date, checksum, user);
  }
  return PARSER_OK;
}

const char* FormatFileLine(const char* path, const char* date) {
  snprintf(format_buffer, sizeof format_buffer, "file %s %s", path, date);
  return format_buffer;
}

// Replaces the line of the same path or appends a new one. path must not point into
// ParseFileLine's buffer, which the search overwrites before it compares. The new line has no
// checksum, even if the old one had.
int ParserAddEntry(config_list* list, const char* path, const char* date) {
  if (!list) return PARSER_NO_LIST;
  trace("ParserAddEntry", "add entry %s, %s", path, date);
  std::string text = FormatFileLine(path, date);
  for (config_line_struct* line = *list; line; line = line->next) {
    const char *line_path, *line_date;
    if (!ParseFileLine(line->text, &line_path, &line_date, nullptr)) continue;
    if (!line_path || strcmp(line_path, path) != 0) continue;
    trace("ParserAddEntry", "found existing");
    return replace_text(line, text.c_str()) ? PARSER_OK : PARSER_NO_MEMORY;
  }
  trace("ParserAddEntry", "creating new");
  config_line_struct* line = allocNewLine(text.c_str());
  if (!line) return PARSER_NO_MEMORY;
  append_line(list, line);
  return PARSER_OK;
}

void set_update_clock(time_t (*now)()) { clock_now = now; }

// A list without a date line stays unchanged and still gives PARSER_OK.
int ParserUpdateConfigDate(config_list* list) {
  if (!list) return PARSER_NO_LIST;
  time_t now = clock_now ? clock_now() : time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char text[64];
  // localtime_r counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 gives 2024-01.
  snprintf(text, sizeof text, "date = %04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
           local.tm_mday);
  for (config_line_struct* line = *list; line; line = line->next)
    if (strncmp(line->text, "date", 4) == 0)
      return replace_text(line, text) ? PARSER_OK : PARSER_NO_MEMORY;
  return PARSER_OK;
}

void ParserDebugPrint(config_list* list) {
  trace("ParserDebugPrint", " -- ParserDebugPrint -- ");
  if (list)
    for (config_line_struct* line = *list; line; line = line->next)
      trace("ParserDebugPrint", "> %s", line->text);
  trace("ParserDebugPrint", " -- ParserDebugPrint -- ");
}
