// Files and paths (either slash accepted), the line tokenizer, time and
// in-place string functions. The play delay is in core/play_delay.h.
//
// Paths: a relative path, or an absolute one whose first component does not
// exist at the file-system root (the program's own "/CONFIG/B-INIT.CFB"), is
// taken below the installation folder. When a path does not exist with its
// exact case, each component is matched case-insensitively.
#pragma once
#include <cstdio>
#include <cstddef>
#include <string>

const int PATH_MAX_LEN = 4096;

// The installation folder (the folder of the executable); tests set their own.
void set_install_dir(const char* dir);
const char* get_install_dir();
// Full file-system path of a program path; out must hold PATH_MAX_LEN bytes.
char* resolve_path(char* out, const char* path);

// The one gate for names that come from outside the program: a peer, a score
// sheet, a configuration text, a deal file's next file, a deal reference, a
// downloaded list. OUTSIDE_NAME accepts one plain name (no separator, no ':',
// no control character, not "." or ".."); OUTSIDE_RELATIVE a relative path of
// such names. An accepted name is written as folder/name (a program path
// below the installation folder; folder may be empty) into out (size bytes,
// out may be null to test only). Nothing else opens such a name.
enum OutsideForm { OUTSIDE_NAME = 0, OUTSIDE_RELATIVE = 1 };
bool accept_outside_path(char* out, size_t size, const char* folder, const char* name, OutsideForm form);

// With report set, a failure is logged and handed to the reporter that the
// shell installs (the message box of text 77 with the path).
bool open_file(FILE** out, const char* path, const char* mode, bool report);
typedef void (*OpenFailureReporter)(const char* path);
void set_open_failure_reporter(OpenFailureReporter reporter);
void make_dirs(const char* path);
bool file_exists(const char* path);
bool delete_file(const char* path);
bool is_directory(const char* path);
// base and name joined with '\\' (slashes of base turned into '\\'); name "."
// adds nothing, ".." takes base's last part away. out holds size bytes; a
// path that does not fit is cut, logged and answered false.
bool join_path(char* out, size_t size, const char* base, const char* name);
long get_file_size(const char* path);
long get_open_file_size(FILE* file);
char* copy_path_backslashes(char* out, const char* path);
// Writes the whole text to a temporary file beside path, then renames it over
// path, so that a failure leaves the old file whole.
bool write_file_atomic(const char* path, const char* data, size_t length);

enum TokenState { TOK_LOAD = 0, TOK_FIRST = 1, TOK_AT_END = 2, TOK_PUSH_BACK = 3,
                  TOK_NEXT = 4, TOK_END = 5, TOK_REST = 7 };
const char* get_token(const char* line, const char* separators, int* state);

const char* find_file_next(const char* pattern, int* state);
const char* find_dir_next(const char* pattern, int* state);

void make_date_stamp(char* out);
long get_tick_ms();
void sleep_ms(long ms);
long get_time();
unsigned long get_physical_memory();
void log_platform();


const char* repeat_char(char c, int n);
char* trim_blanks(char* text);
char* collapse_blanks(char* text);
bool blanks_to_dashes(char* text);
char* replace_char(char* text, char from, char to);
int estimate_text_width(const char* text);
struct KeywordRow { int code; const char* word; };
int compare_keyword_rows(const void* a, const void* b);
int compare_nocase(const char* a, const char* b);
// Append the texts in order to the text in buf, which holds size bytes;
// what does not fit is cut at the end, logged, and answered false.
bool append_strings2(char* buf, size_t size, const char* a, const char* b);
bool append_strings3(char* buf, size_t size, const char* a, const char* b, const char* c);
bool append_strings4(char* buf, size_t size, const char* a, const char* b, const char* c, const char* d);
bool append_strings5(char* buf, size_t size, const char* a, const char* b, const char* c, const char* d,
                     const char* e);
bool append_strings6(char* buf, size_t size, const char* a, const char* b, const char* c, const char* d,
                     const char* e, const char* f);
char* strip_text_escapes(char* line, char* out, bool quoted_mode);

// Tests: back to the start state (tokenizer, search records).
void reset_fileutil_state();

// Appends printf-style text to a string, whatever its length.
void append_format(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
