// Line lists of the updater's text files: the local update configuration
// "config/update.cfg" and the server's description file "update.cfg".
//
// A file is read into a singly linked list of lines; keys ("name = value"),
// file lines ("file PATH DATE SHA256") and the explanation section
// ("explanation", a language code, text lines that begin with a blank) are
// looked up in the list, and the local file is written back from it.
// Results are codes: 0 success, 1 no list, 2 out of memory, 3 list not
// empty, 5 file cannot be opened, 6 file cannot be written, 7 key missing,
// 8 key line without "=", 9 file line without path or date, 10 no
// explanation. Used from one thread at a time.
#pragma once
#include <cstdio>
#include <ctime>

struct config_line_struct {
  config_line_struct* next;
  char* text;  // owned, without its newline
};
// The head cell of a list: points to the first line, or nothing.
typedef config_line_struct* config_list;

// One file of a file list; created zeroed.
struct update_item_t {
  update_item_t* next;
  char path[260];
  char date[260];
  char checksum[65];  // SHA-256 in hex, empty when the line carries none
  int downloaded;
};

const int PARSER_OK = 0, PARSER_NO_LIST = 1, PARSER_NO_MEMORY = 2, PARSER_NOT_EMPTY = 3,
          PARSER_CANNOT_OPEN = 5, PARSER_CANNOT_WRITE = 6, PARSER_NO_KEY = 7, PARSER_NO_EQUALS = 8,
          PARSER_BAD_FILE_LINE = 9, PARSER_NO_EXPLANATION = 10;

config_list* ParserInit();
int ParserDestroy(config_list* list);
int ParserReadFromHandle(config_list* list, FILE* file);
int ParserReadFromFile(config_list* list, const char* path);
int ParserWriteToHandle(config_list* list, FILE* file);
// Writes the list to a temporary file beside path and renames it over path,
// so that the old file stays whole when anything fails.
int ParserWriteToFile(config_list* list, const char* path);
int ParserGetKey(config_list* list, const char* key, char* dest, size_t size);
int ParserGetExplanation(config_list* list, const char* language, char* dest, size_t size);

int isFileLine(const char* line);
// Tokens of a file line in one shared buffer that the next call overwrites;
// a missing token is null.
int ParseFileLine(const char* line, const char** path, const char** date, const char** checksum);
typedef void (*file_entry_callback)(const char* path, const char* date, const char* checksum,
                                    void* user);
int ParserFileEntries(config_list* list, file_entry_callback callback, void* user);
// "file PATH DATE" in a shared buffer that the next call overwrites.
const char* FormatFileLine(const char* path, const char* date);
int ParserAddEntry(config_list* list, const char* path, const char* date);
// Replaces the first line that begins with "date" by "date = YYYY-MM-DD" of today.
int ParserUpdateConfigDate(config_list* list);
void ParserDebugPrint(config_list* list);
config_line_struct* allocNewLine(const char* text);

// The clock of the date line (tests set their own; null: the system clock).
void set_update_clock(time_t (*now)());
