/*
 * Turns the program's own paths, with either slash and in any case, into file-system paths and
 * does the file work on them: opening, testing, deleting, searching and writing. The functions
 * that take a path to a file pass it through resolve_path first, so set_install_dir has to run
 * before relative paths can land in the installation folder. The rest is a line tokenizer, clock
 * helpers and functions on C strings. The tokenizer and the two directory searches keep their
 * place in static variables without a lock, so one line and one search of each sort can be under
 * way at a time.
 */
#include "core/fileutil.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdarg>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <string>
#include <thread>

#include "core/log.h"

namespace {

// Until set_install_dir runs, relative paths lie below the current directory.
char install_dir[PATH_MAX_LEN] = ".";
OpenFailureReporter open_failure_reporter = nullptr;

// Tokenizer state.
char tok_line[512];
// get_token returns a pointer to this buffer, so a caller that needs a token after the next read
// must copy it.
char tok_token[512];
// Start of the next token in tok_line; the separators after the last token are already skipped.
int tok_pos = 0;
bool tok_pushed_back = false;
bool tok_at_end = false;

// Directory search records.
struct Search {
  std::string folder;
  std::string pattern;
  DIR* dir = nullptr;
  // The name handed to the caller; the next hit of the same search overwrites it.
  char name[512];
};
// Two records, so that a file search can run inside a directory search.
Search file_search, dir_search;

const auto start_time = std::chrono::steady_clock::now();

// stat follows links, so a link whose target is gone counts as missing.
bool exists_raw(const char* p) {
  struct stat st;
  return stat(p, &st) == 0;
}

// Finds an entry of folder whose name matches name without regard to case.
bool match_nocase(const std::string& folder, const std::string& name, std::string* found) {
  DIR* d = opendir(folder.empty() ? "/" : folder.c_str());
  if (!d) return false;
  bool ok = false;
  // The first match in directory order wins; where two names differ only in case, that order
  // decides.
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      *found = e->d_name;
      ok = true;
      break;
    }
  }
  closedir(d);
  return ok;
}

// Walks the components below root and corrects their case where the exact
// name does not exist. The last missing components are kept as given.
std::string fix_case(const std::string& root, const std::string& rest) {
  std::string path = root;
  size_t pos = 0;
  bool missing = false;
  // After the last part pos is size + 1, which ends the loop; a trailing slash gives one more,
  // empty part, skipped below. With root "/opt/app" and rest "config/a.txt", where only "CONFIG"
  // exists, the path grows to "/opt/app/CONFIG" and then "/opt/app/CONFIG/a.txt".
  while (pos <= rest.size()) {
    size_t slash = rest.find('/', pos);
    if (slash == std::string::npos) slash = rest.size();
    std::string part = rest.substr(pos, slash - pos);
    pos = slash + 1;
    if (part.empty()) continue;
    std::string next = path.empty() || path.back() == '/' ? path + part : path + "/" + part;
    // Below a missing folder nothing can exist, so after the first miss no more directories are
    // read.
    if (!missing && !exists_raw(next.c_str())) {
      std::string found;
      if (match_nocase(path, part, &found))
        next = path.empty() || path.back() == '/' ? path + found : path + "/" + found;
      else
        missing = true;
    }
    path = next;
  }
  return path;
}

void to_slashes(char* s) {
  for (; *s; s++)
    if (*s == '\\') *s = '/';
}

}  // namespace

void set_open_failure_reporter(OpenFailureReporter reporter) { open_failure_reporter = reporter; }

void set_install_dir(const char* dir) {
  snprintf(install_dir, sizeof install_dir, "%s", dir && *dir ? dir : ".");
  // Trailing slashes go, because resolve_path looks for a '/' right after the folder's name. A
  // lone "/" stays.
  size_t n = strlen(install_dir);
  while (n > 1 && install_dir[n - 1] == '/') install_dir[--n] = 0;
}

const char* get_install_dir() { return install_dir; }

namespace {

// One part of an outside name: something other than "." and "..", without
// separators, ':' and control characters.
bool is_plain_part(const char* part, size_t len) {
  // The zero length also refuses a leading, doubled or trailing separator in a relative path, as
  // each leaves an empty part.
  if (len == 0 || (len == 1 && part[0] == '.') || (len == 2 && part[0] == '.' && part[1] == '.')) return false;
  for (size_t i = 0; i < len; i++) {
    // Without the unsigned type, bytes from 0x80 up could be negative and be refused as control
    // characters.
    unsigned char c = (unsigned char)part[i];
    if (c < 0x20 || c == 0x7f || c == ':' || c == '/' || c == '\\') return false;
  }
  return true;
}

}  // namespace

bool accept_outside_path(char* out, size_t size, const char* folder, const char* name, OutsideForm form) {
  // Cleared before the first test, so that a refused name leaves an empty text and not an old
  // path.
  if (out && size > 0) out[0] = 0;
  if (!name || !name[0]) return false;
  const char* part = name;
  for (;;) {
    // For OUTSIDE_NAME the whole name is one part, so is_plain_part refuses a separator in it. For
    // OUTSIDE_RELATIVE each part is tested alone: "a/../b" passes "a" and fails at "..".
    size_t len = form == OUTSIDE_RELATIVE ? strcspn(part, "/\\") : strlen(part);
    if (!is_plain_part(part, len)) return false;
    if (!part[len]) break;
    part += len + 1;
  }
  if (!out) return true;
  const char* base = folder ? folder : "";
  int n = snprintf(out, size, "%s%s%s", base, base[0] ? "/" : "", name);
  // snprintf returns the length it needed, so n >= size means a cut. A cut path could name another
  // file and is refused.
  if (n < 0 || (size_t)n >= size) {
    if (size > 0) out[0] = 0;
    return false;
  }
  return true;
}

// With the installation folder "/opt/app", "\CONFIG\a.cfg" turns into "/CONFIG/a.cfg"; if the root
// has no "/CONFIG", the leading slash is dropped and the result is "/opt/app/CONFIG/a.cfg". A null
// or empty path gives the installation folder itself.
char* resolve_path(char* out, const char* path) {
  char p[PATH_MAX_LEN];
  snprintf(p, sizeof p, "%s", path ? path : "");
  to_slashes(p);
  std::string result;
  bool system_absolute = false;
  if (p[0] == '/') {
    // A real absolute path lies in the installation folder or starts with a
    // folder that exists at the file-system root; "/CONFIG/..." does not.
    size_t n = strlen(install_dir);
    // The character after the prefix must be '/' or the end, else "/opt/app2/x" would pass as
    // lying in "/opt/app".
    bool in_install = install_dir[0] == '/' && strncmp(p, install_dir, n) == 0 &&
                      (p[n] == '/' || p[n] == 0);
    const char* end = strchr(p + 1, '/');
    std::string first(p + 1, end ? (size_t)(end - p - 1) : strlen(p + 1));
    system_absolute = in_install || (!first.empty() && exists_raw(("/" + first).c_str()));
  }
  if (system_absolute) {
    result = exists_raw(p) ? std::string(p) : fix_case("/", p + 1);
  } else {
    const char* rel = p;
    while (*rel == '/') rel++;
    if (strcmp(rel, ".") == 0 || !*rel) {
      result = install_dir;
    } else {
      std::string full = std::string(install_dir) + "/" + rel;
      // The exact name goes first, which saves reading directories and prefers it over a name that
      // differs in case.
      result = exists_raw(full.c_str()) ? full : fix_case(install_dir, rel);
    }
  }
  snprintf(out, PATH_MAX_LEN, "%s", result.c_str());
  return out;
}

// On failure *out is null. The log and the reporter get the path as the caller wrote it, not the
// resolved one.
bool open_file(FILE** out, const char* path, const char* mode, bool report) {
  char full[PATH_MAX_LEN];
  resolve_path(full, path);
  *out = fopen(full, mode);
  if (*out) return true;
  if (report) {
    log_message(LOG_SYSERR, "cannot open the file %s\n", path);
    if (open_failure_reporter) open_failure_reporter(path);
  }
  return false;
}

// Makes only the last folder of the path, so nested folders need one call for each level,
// outermost first. A failure of mkdir is not reported.
void make_dirs(const char* path) {
  char full[PATH_MAX_LEN];
  resolve_path(full, path);
  if (!exists_raw(full)) mkdir(full, 0755);
}

bool file_exists(const char* path) {
  char full[PATH_MAX_LEN];
  return exists_raw(resolve_path(full, path));
}

bool delete_file(const char* path) {
  char full[PATH_MAX_LEN];
  return unlink(resolve_path(full, path)) == 0;
}

bool is_directory(const char* path) {
  char full[PATH_MAX_LEN];
  struct stat st;
  return stat(resolve_path(full, path), &st) == 0 && S_ISDIR(st.st_mode);
}

// base and name are both copied into path before out is written, so out may be the same buffer as
// base. With "..", "DEALS/2/" becomes "DEALS\2\", loses its last backslash and is cut to "DEALS";
// a base without any backslash stays as it is.
bool join_path(char* out, size_t size, const char* base, const char* name) {
  std::string path = base;
  for (char& c : path)
    if (c == '/') c = '\\';
  if (strcmp(name, "..") == 0) {
    if (path.size() > 1) {
      if (path.back() == '\\') path.pop_back();
      size_t cut = path.rfind('\\');
      if (cut != std::string::npos) path.erase(cut);
    }
  } else if (strcmp(name, ".") != 0) {
    if (!path.empty() && path.back() != '\\') path += '\\';
    path += name;
  }
  if (size == 0) return false;
  out[0] = 0;
  return append_strings2(out, size, path.c_str(), "");
}

// A missing file and an empty one both give 0; use file_exists to tell them apart.
long get_file_size(const char* path) {
  char full[PATH_MAX_LEN];
  struct stat st;
  if (stat(resolve_path(full, path), &st) != 0) return 0;
  return (long)st.st_size;
}

long get_open_file_size(FILE* file) {
  if (!file) return 0;
  // fstat does not see bytes that still wait in the stream's buffer, so they are written out
  // first.
  fflush(file);
  struct stat st;
  if (fstat(fileno(file), &st) != 0) return 0;
  return (long)st.st_size;
}

// Copies at most 255 characters, so out needs up to 256 bytes; a longer path is cut without
// notice.
char* copy_path_backslashes(char* out, const char* path) {
  size_t i = 0;
  for (; path[i] && i < 255; i++) out[i] = path[i] == '/' ? '\\' : path[i];
  out[i] = 0;
  return out;
}

bool write_file_atomic(const char* path, const char* data, size_t length) {
  char full[PATH_MAX_LEN];
  resolve_path(full, path);
  // The temporary file is in the same folder because rename cannot move a file to another file
  // system.
  std::string temp = std::string(full) + ".tmp";
  FILE* f = fopen(temp.c_str(), "wb");
  if (!f) {
    log_message(LOG_SYSERR, "cannot write the file %s\n", path);
    return false;
  }
  bool ok = fwrite(data, 1, length, f) == length;
  // Each call is on the left of &&, so it runs even after an earlier failure; the file is closed
  // in any case and ok stays false once it is false.
  ok = fflush(f) == 0 && ok;
  // The data must reach the disk before the rename, or a crash could leave the new name on an
  // unfinished file.
  ok = fsync(fileno(f)) == 0 && ok;
  ok = fclose(f) == 0 && ok;
  if (ok) ok = rename(temp.c_str(), full) == 0;
  if (!ok) {
    unlink(temp.c_str());
    log_message(LOG_SYSERR, "cannot write the file %s\n", path);
  }
  return ok;
}

// Runs on *state: the caller sets TOK_FIRST, or TOK_LOAD to store the line without reading a
// token, and then calls on until TOK_END. line is read only in those two states. With null
// separators, the line a "b c" d gives "a", "b c", "d" and then an empty token with TOK_END.
const char* get_token(const char* line, const char* separators, int* state) {
  if (!separators) separators = " \t";
  // strchr also finds the terminating 0, so c is tested first; otherwise the loop that skips
  // separators would run past the end of the line.
  auto is_sep = [&](char c) { return c && strchr(separators, c) != nullptr; };
  switch (*state) {
    case TOK_LOAD:
      snprintf(tok_line, sizeof tok_line, "%s", line ? line : "");
      tok_pos = 0;
      tok_pushed_back = tok_at_end = false;
      tok_token[0] = 0;
      *state = TOK_NEXT;
      return tok_token;
    case TOK_FIRST:
      snprintf(tok_line, sizeof tok_line, "%s", line ? line : "");
      tok_pos = 0;
      tok_pushed_back = tok_at_end = false;
      break;
    // Reads nothing: only *state changes, to TOK_END if an earlier read has met the end of the
    // line, and the last token is returned again.
    case TOK_AT_END:
      *state = tok_at_end ? TOK_END : TOK_NEXT;
      return tok_token;
    case TOK_PUSH_BACK:
      // One token can wait. *state stays TOK_PUSH_BACK, so the caller must set TOK_NEXT to get the
      // token again.
      tok_pushed_back = true;
      return tok_token;
    case TOK_NEXT:
      if (tok_pushed_back) {
        tok_pushed_back = false;
        if (tok_at_end) *state = TOK_END;
        return tok_token;
      }
      break;
    case TOK_REST:
      break;
    default:
      *state = TOK_END;
      tok_token[0] = 0;
      return tok_token;
  }
  const char* rest = tok_line + tok_pos;
  // A lone line end left after the last separator counts as the end, not as a token.
  if (!*rest || strcmp(rest, "\n") == 0 || strcmp(rest, "\r\n") == 0) {
    *state = TOK_END;
    tok_at_end = true;
    tok_token[0] = 0;
    return tok_token;
  }
  // Hands out what is left, separators included, without moving tok_pos; a following TOK_NEXT
  // therefore reads the same text token by token.
  if (*state == TOK_REST) {
    *state = TOK_NEXT;
    snprintf(tok_token, sizeof tok_token, "%s", rest);
    return tok_token;
  }
  *state = TOK_NEXT;
  // Separators are skipped after a token, not before it: a run of them counts as one, but a line
  // that begins with a separator gives an empty first token.
  int n = 0;
  if (*rest == '"') {
    const char* close = strchr(rest + 1, '"');
    // Without a closing quote the token runs to the end of the line.
    size_t len = close ? (size_t)(close - rest - 1) : strlen(rest + 1);
    if (len > sizeof tok_token - 1) len = sizeof tok_token - 1;
    memcpy(tok_token, rest + 1, len);
    tok_token[len] = 0;
    tok_pos += close ? (int)(close - rest) + 1 : (int)strlen(rest);
  } else {
    while (rest[n] && !is_sep(rest[n])) n++;
    memcpy(tok_token, rest, n);
    tok_token[n] = 0;
    tok_pos += n;
  }
  while (is_sep(tok_line[tok_pos])) tok_pos++;
  return tok_token;
}

namespace {

// The caller sets *state to 1 for the first call and leaves it alone after that: 4 means a name
// was found and the search goes on, 5 comes with a null result and a closed directory. An unknown
// folder ends the search at once in the same way.
const char* search_next(Search& s, const char* pattern, int* state, bool want_dirs) {
  if (*state == 1) {
    // A search that was left before its end still holds its directory open.
    if (s.dir) closedir(s.dir);
    s.dir = nullptr;
    char p[PATH_MAX_LEN];
    snprintf(p, sizeof p, "%s", pattern);
    to_slashes(p);
    // Only the part after the last slash is a pattern: "DEALS\*.TXT" searches the folder "DEALS"
    // for "*.TXT", and a wildcard in the folder is not expanded.
    char* slash = strrchr(p, '/');
    std::string folder = slash ? std::string(p, slash - p) : std::string();
    s.pattern = slash ? slash + 1 : p;
    char full[PATH_MAX_LEN];
    resolve_path(full, folder.empty() ? "." : folder.c_str());
    s.folder = full;
    s.dir = opendir(full);
  } else if (*state != 4) {
    *state = 5;
    return nullptr;
  }
  while (s.dir) {
    dirent* e = readdir(s.dir);
    if (!e) break;
    if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
    if (fnmatch(s.pattern.c_str(), e->d_name, FNM_CASEFOLD) != 0) continue;
    struct stat st;
    std::string full = s.folder + "/" + e->d_name;
    // The entry's type comes from stat, so a link counts as what it points to and a dead link is
    // left out.
    if (stat(full.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode) != want_dirs) continue;
    snprintf(s.name, sizeof s.name, "%s", e->d_name);
    *state = 4;
    return s.name;
  }
  if (s.dir) closedir(s.dir);
  s.dir = nullptr;
  *state = 5;
  return nullptr;
}

}  // namespace

const char* find_file_next(const char* pattern, int* state) {
  return search_next(file_search, pattern, state, false);
}

const char* find_dir_next(const char* pattern, int* state) {
  return search_next(dir_search, pattern, state, true);
}

void make_date_stamp(char* out) {
  time_t now = time(nullptr);
  struct tm t;
  localtime_r(&now, &t);
  // The letter stands for the hour, starting with 'A' at 6: hour 5 gives (5 + 18) % 24 = 23, 'X'.
  // With a four-digit year out needs 13 bytes.
  sprintf(out, "%d-%02d-%02d-%c", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
          'A' + (t.tm_hour + 18) % 24);
}

// Counts from program start on the steady clock, so setting the system time does not make it jump.
long get_tick_ms() {
  return (long)std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now() - start_time)
      .count();
}

void sleep_ms(long ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

long get_time() { return (long)time(nullptr); }

// Only the total is returned; the free memory goes to the log. A value that sysconf cannot give
// counts as 0.
unsigned long get_physical_memory() {
  long pages = sysconf(_SC_PHYS_PAGES), avail = sysconf(_SC_AVPHYS_PAGES);
  long page = sysconf(_SC_PAGE_SIZE);
  unsigned long total = pages > 0 && page > 0 ? (unsigned long)pages * page : 0;
  unsigned long free_bytes = avail > 0 && page > 0 ? (unsigned long)avail * page : 0;
  log_message(LOG_DEBUG, "- memory: total %lu, avail %lu\n", total, free_bytes);
  return total;
}

void log_platform() {
  struct utsname u;
  long major = 0, minor = 0;
  if (uname(&u) == 0) sscanf(u.release, "%ld.%ld", &major, &minor);
  log_message(LOG_DEBUG, "- Platform %ld, major %ld, minor %ld\n", 2L, major, minor);
}

const char* repeat_char(char c, int n) {
  // The buffer belongs to the thread and the next call there overwrites it, so two results cannot
  // be used in one expression. n is held to 0..80.
  thread_local char buffer[81];
  if (n < 0) n = 0;
  if (n > 80) n = 80;
  memset(buffer, c, n);
  buffer[n] = 0;
  return buffer;
}

char* trim_blanks(char* text) {
  size_t start = 0;
  while (text[start] == ' ') start++;
  size_t n = strlen(text + start);
  // The ranges overlap, hence memmove; n + 1 takes the terminating 0 along.
  memmove(text, text + start, n + 1);
  while (n > 0 && text[n - 1] == ' ') text[--n] = 0;
  return text;
}

char* collapse_blanks(char* text) {
  // w never gets ahead of r, so the text can be rewritten in place. A run of blanks and tabs at
  // either end shrinks to one blank and is not removed.
  char* w = text;
  bool blank = false;
  for (const char* r = text; *r; r++) {
    if (*r == ' ' || *r == '\t') {
      if (!blank) *w++ = ' ';
      blank = true;
    } else {
      *w++ = *r;
      blank = false;
    }
  }
  *w = 0;
  return text;
}

bool blanks_to_dashes(char* text) {
  bool any = false;
  for (; *text; text++)
    if (*text == ' ' || *text == '\t') {
      *text = '-';
      any = true;
    }
  return any;
}

char* replace_char(char* text, char from, char to) {
  for (char* p = text; *p; p++)
    if (*p == from) *p = to;
  return text;
}

int estimate_text_width(const char* text) {
  if (!text || !*text) return 0;
  // Widths are summed in halves: narrow letters 1, wide ones 4, others 2. "Will" has 4 + 1 + 1 + 1
  // = 7 halves and gives 3; a single "i" would give 0 and is raised to 1.
  int halves = 0;
  for (const char* p = text; *p; p++) {
    char c = *p;
    if (c == '\\') {  // counts 0; the character after it counts by the rules
      if (!p[1]) break;
      c = *++p;
      if (c == '\\') {
        halves += 2;
        continue;
      }
    }
    if (c == ' ' || c == ',' || c == 'I' || c == 'i' || c == 'l')
      halves += 1;
    else if (c == 'M' || c == 'W' || c == 'm' || c == 'w')
      halves += 4;
    else
      halves += 2;
  }
  int width = halves / 2;
  return width < 1 ? 1 : width;
}

// Has the form that qsort and bsearch call for. The order is by bytes, so case matters; a table
// searched with it must be sorted with it.
int compare_keyword_rows(const void* a, const void* b) {
  return strcmp(((const KeywordRow*)a)->word, ((const KeywordRow*)b)->word);
}

// Null and empty count as equal and come before any other text.
int compare_nocase(const char* a, const char* b) {
  bool ea = !a || !*a, eb = !b || !*b;
  if (ea || eb) return ea && eb ? 0 : (ea ? -1 : 1);
  for (;; a++, b++) {
    int ca = toupper((unsigned char)*a), cb = toupper((unsigned char)*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!ca) return 0;
  }
}

namespace {

// Appends the texts in order to the text in buf (size bytes); what does not
// fit is cut at the end, logged, and answered false.
bool append_texts(char* buf, size_t size, std::initializer_list<const char*> texts) {
  if (size == 0) return false;
  size_t used = strnlen(buf, size);
  bool whole = used < size;
  if (!whole) used = size - 1;  // an unterminated buffer is cut first
  for (const char* text : texts) {
    size_t length = text ? strlen(text) : 0;
    // One byte is kept for the terminating 0. With size 8 and "abc" in buf, "defgh" has 8 - 1 - 3
    // = 4 bytes of room: "defg" is added and the answer is false. Once a text is cut no room is
    // left, so later texts add nothing.
    size_t take = length < size - 1 - used ? length : size - 1 - used;
    if (take) memcpy(buf + used, text, take);
    used += take;
    whole = whole && take == length;
  }
  buf[used] = 0;
  if (!whole) log_message(LOG_SYSERR, "text cut to %zu bytes: %s\n", size - 1, buf);
  return whole;
}

}  // namespace

bool append_strings2(char* buf, size_t size, const char* a, const char* b) {
  return append_texts(buf, size, {a, b});
}
bool append_strings3(char* buf, size_t size, const char* a, const char* b, const char* c) {
  return append_texts(buf, size, {a, b, c});
}
bool append_strings4(char* buf, size_t size, const char* a, const char* b, const char* c, const char* d) {
  return append_texts(buf, size, {a, b, c, d});
}
bool append_strings5(char* buf, size_t size, const char* a, const char* b, const char* c, const char* d,
                     const char* e) {
  return append_texts(buf, size, {a, b, c, d, e});
}
bool append_strings6(char* buf, size_t size, const char* a, const char* b, const char* c, const char* d,
                     const char* e, const char* f) {
  return append_texts(buf, size, {a, b, c, d, e, f});
}

// Changes line too: a 0 is written where the text ends. A text that starts with '.' or a line end
// returns early and leaves out untouched, so out must hold a valid text before the call.
char* strip_text_escapes(char* line, char* out, bool quoted_mode) {
  char* p = line;
  // Quoted mode starts after the first quote; without one the text is empty and out becomes "".
  if (quoted_mode) {
    char* q = strchr(line, '"');
    p = q ? q + 1 : line + strlen(line);
  } else {
    while (*p == ' ' || *p == '"' || *p == '=') p++;
  }
  if (*p == '\n' || *p == '\r' || *p == '.') return out;
  char* end = p;
  while (*end && *end != '\n' && *end != '\r' && *end != '"') end++;
  *end = 0;
  char* w = out;
  for (char* r = p; *r; r++) {
    // Drops the backslash with the character after it, and for "\c" one more: "Ab\cRcd" becomes
    // "Abcd".
    if (*r == '\\') {
      if (!r[1]) break;
      r++;
      if (*r == 'c' && r[1]) r++;  // a colour code follows
      continue;
    }
    *w++ = *r;
  }
  *w = 0;
  return out;
}

// The installation folder and the failure reporter are kept.
void reset_fileutil_state() {
  tok_line[0] = tok_token[0] = 0;
  tok_pos = 0;
  tok_pushed_back = tok_at_end = false;
  for (Search* s : {&file_search, &dir_search}) {
    if (s->dir) closedir(s->dir);
    s->dir = nullptr;
  }
}

void append_format(std::string* out, const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  // vsnprintf returns the full length even when the buffer is too small, which tells how large the
  // second try must be.
  int n = vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return;
  if ((size_t)n < sizeof buffer) {
    out->append(buffer, (size_t)n);
    return;
  }
  std::string big((size_t)n + 1, '\0');
  // The first vsnprintf used up args, so the list has to be started again.
  va_start(args, format);
  vsnprintf(&big[0], big.size(), format, args);
  va_end(args);
  out->append(big.data(), (size_t)n);
}
