/*
 * Keeps the conventions, pages and decorations of one bidding system in file-wide lists that the
 * editor reads and changes. read_conventions fills them from the definition file first and the
 * system file second, since the second only sets states on entries the first created. Positions
 * are scaled while lines are parsed, so the layout must be set before reading. Writing rebuilds
 * the system file from the kept header and the current states, and is refused unless both files
 * were read without error.
 */
#include "biddingui/convention_model.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/help.h"
#include "core/letters.h"
#include "core/log.h"
#include "files/bidding_systems.h"

namespace {

// The one system viewed or edited at a time.
char editor_system_name[32];
char editor_system_path[PATH_MAX_LEN];
std::vector<convention_entry> convention_list;
convention_page page_table[CONVENTION_PAGES];
std::vector<page_decoration> decoration_list;
std::string system_header_text;

const char DEFINITION_PATH[] = "MANUAL/BID-CNV.HLZ";
const size_t DEFINITION_LINE_MAX = 199;
const size_t JOINED_LINE_MAX = 255;
const int GROUP_MAX = 30000;

int layout_class = 2;
int layout_char_width = 9;
bool definitions_read = false;
bool system_read = false;
// Index of the entry matched last, where the next search by name starts.
size_t last_found = 0;

// One line without its line feed; false at the end of the file.
bool read_line(FILE* file, std::string* line) {
  line->clear();
  int c;
  while ((c = fgetc(file)) != EOF) {
    if (c == '\n') return true;
    line->push_back((char)c);
  }
  // A last line without a line feed still counts; only an empty rest ends the file.
  return !line->empty();
}

std::string without_cr(const std::string& line) {
  return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

// Copies a text from after its opening quote up to its closing quote or the
// line's end; "&x" markers drop out, "&&" is one '&'. Answers the place after
// the closing quote (the line's end without one).
const char* copy_quoted(const char* open_quote, char* out, size_t size) {
  // With "&Take&&Go" the "&T" drops out and "&&" becomes one '&', giving "ake&Go". Text beyond
  // size - 1 characters is skipped but still scanned, so the answer is the place after the quote
  // even when the copy was cut.
  const char* p = open_quote + 1;
  size_t n = 0;
  while (*p && *p != '"') {
    if (*p == '&') {
      if (p[1] == '&') {
        if (n + 1 < size) out[n++] = '&';
        p += 2;
      } else {
        p += p[1] ? 2 : 1;
      }
      continue;
    }
    if (n + 1 < size) out[n++] = *p;
    p++;
  }
  out[n] = 0;
  return *p == '"' ? p + 1 : p;
}

// The next blank-separated token from p (empty at the end); p moves past it.
std::string next_token(const char** p) {
  while (**p == ' ' || **p == '\t') (*p)++;
  const char* start = *p;
  while (**p && **p != ' ' && **p != '\t') (*p)++;
  return std::string(start, *p - start);
}

// Reads up to count integers that follow p; answers how many were read.
int read_ints(const char* p, int* values, int count) {
  // Stops at the first token that is not a number; the remaining values keep what the caller put
  // there, which is how defaults survive.
  int read = 0;
  while (read < count) {
    while (*p == ' ' || *p == '\t') p++;
    char* end = nullptr;
    long v = strtol(p, &end, 10);
    if (end == p) break;
    values[read++] = (int)v;
    p = end;
  }
  return read;
}

void expand_into(char* out, const char* text) { expand_help_vars(out, CONVENTION_TEXT_SIZE, text); }

// Takes a line such as: .Stayman "Stayman" 2 10 40 C &D "Stayman-D" 12. The fields after the text
// are page, x, y and kind; a fifth token means that a continuation was appended. Its text replaces
// the first, and its numbers replace x and then y as far as given, so here x becomes 12 and y
// stays 40.
void parse_convention_line(const char* joined) {
  if (joined[1] == '=' || joined[1] == 'T' || strncmp(joined + 1, "dummy", 5) == 0) return;
  convention_entry e{};
  size_t name_len = strcspn(joined + 1, " ");
  snprintf(e.name, sizeof e.name, "%.*s", (int)(name_len < 79 ? name_len : 79), joined + 1);
  char raw[CONVENTION_TEXT_SIZE] = "";
  const char* quote = strchr(joined + 1, '"');
  const char* rest = joined + 1 + name_len;
  if (quote) rest = copy_quoted(quote, raw, sizeof raw);
  const char* after_text = rest;
  std::string page = next_token(&rest), xs = next_token(&rest), ys = next_token(&rest);
  std::string kind = next_token(&rest), fifth = next_token(&rest);
  int x = xs.empty() ? -1 : atoi(xs.c_str()), y = ys.empty() ? -1 : atoi(ys.c_str());
  if (!fifth.empty()) {
    // Emptied first, so a continuation without a quoted text leaves the entry without text.
    raw[0] = 0;
    if (const char* second = strchr(after_text, '"')) {
      int xy[2];
      int n = read_ints(copy_quoted(second, raw, sizeof raw), xy, 2);
      if (n > 0) x = xy[0];
      if (n > 1) y = xy[1];
    }
  }
  e.page = find_page_index(page.c_str());
  // The digits after the kind letter: "R12" is group 12, a bare "R" group 0.
  e.group = kind.size() > 1 ? atoi(kind.c_str() + 1) : 0;
  // A missing position (-1) is refused whatever the scaling makes of it.
  char fault = 0;
  char k = kind.empty() ? 0 : (char)toupper((unsigned char)kind[0]);
  if (e.page < 0 || x < 0 || y < 0) fault = 'i';
  else if (!k || !strchr("BCRPQ", k)) fault = 'x';
  else if (k != 'B' && k != 'C' && (e.group < 0 || e.group > GROUP_MAX)) fault = 'g';
  // A refused line is logged and dropped; the lines after it are still read.
  if (fault) {
    log_message(LOG_SYSERR, "inv (%c) line: %s\n", fault, joined);
    return;
  }
  // Scaled only after the check, as a missing -1 could come out as 0: (9 * -1 + 5) / 10.
  e.x = scale_convention_x(x);
  e.y = scale_convention_y(y);
  e.control_id = -1;
  expand_into(e.text, raw);
  // The state set here is only the start value; a line in the system's section may replace it. For
  // kinds C and R an empty text means the convention is not in this system. P and Q are radio
  // buttons like R, P with a blank text and state 'N', Q with state ' '.
  switch (k) {
    case 'B': e.is_check = 1; e.group = -1; e.state = ' '; break;
    case 'C': e.is_check = 1; e.group = -1; e.state = e.text[0] ? 'N' : ' '; break;
    case 'R': e.state = e.text[0] ? 'N' : ' '; break;
    case 'P': snprintf(e.text, sizeof e.text, " "); e.state = 'N'; break;
    default: e.state = ' '; break;
  }
  convention_list.push_back(e);
}

// The '&X' marker of an appended continuation after a definition's first
// text: at least three characters follow the quote and a token starts there.
const char* continuation_after(const char* after_quote) {
  // For the rest [ &D 30 40 "Text"] the blank is skipped, "&D" is taken as the marker and the
  // answer points at [ 30 40 "Text"].
  if (strlen(after_quote) < 3) return nullptr;
  const char* p = after_quote + 1;
  std::string marker = next_token(&p);
  return marker.empty() ? nullptr : p;
}

// Section lines: the named entry takes the state letter.
void set_convention_state(const std::string& line) {
  // "Y Stayman" sets the entry Stayman to 'Y'. The search starts at the last match and wraps
  // round, so a section in the order of the list finds each name after a few steps. With an empty
  // list the loop does not run, so the remainder by count is never taken.
  std::string name = line.substr(2);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
  size_t count = convention_list.size();
  for (size_t i = 0; i < count; i++) {
    size_t at = (last_found + i) % count;
    if (name == convention_list[at].name) {
      convention_list[at].state = line[0];
      last_found = at;
      return;
    }
  }
  log_message(LOG_SYSERR, "unknown convention %s ignored\n", name.c_str());
}

}  // namespace

// Affects only lines parsed afterwards; positions already in the lists are not scaled again.
void set_convention_layout(int screen_class, int char_width) {
  layout_class = screen_class;
  layout_char_width = char_width;
}

// For x = 100: 90 in classes 0 and 1, otherwise 110 with characters 10 or more pixels wide and 100
// with narrower ones.
int scale_convention_x(int x) {
  if (layout_class < 2) return (9 * x + 5) / 10;
  return layout_char_width >= 10 ? (11 * x + 5) / 10 : x;
}

int scale_convention_y(int y) {
  if (layout_class == 0) return (4 * y + 3) / 5;
  if (layout_class == 1) return (9 * y + 5) / 10;
  return y;
}

// A number is returned as it stands, even 20 or more, so callers must check it before indexing the
// table. A name is found only once its page line has been read, so pages must be declared ahead of
// the lines that name them.
int find_page_index(const char* token) {
  if (isdigit((unsigned char)token[0])) return atoi(token);
  for (int i = 0; i < CONVENTION_PAGES; i++)
    if (page_table[i].title[0] && strcmp(page_table[i].name, token) == 0) return i;
  return CONVENTION_PAGES;
}

// The fields stand between the kind letter and the first quote: name and number for P, page, x and
// y for L, and a second corner as well for R. Lines with a missing quote or number are dropped
// without a log entry.
void parse_definition_line(const char* joined) {
  char kind = joined[1];
  if (kind != 'P' && kind != 'L' && kind != 'R') return;
  const char* quote = strchr(joined + 2, '"');
  if (!quote) return;
  std::string fields(joined + 2, quote - (joined + 2));
  char raw[CONVENTION_TEXT_SIZE];
  const char* after = copy_quoted(quote, raw, sizeof raw);
  const char* cont = continuation_after(after);
  const char* second = cont ? strchr(cont, '"') : nullptr;
  const char* f = fields.c_str();
  std::string page = next_token(&f);
  if (kind == 'P') {
    int number = -1;
    if (read_ints(f, &number, 1) != 1 || number < 0 || number >= CONVENTION_PAGES) return;
    convention_page& p = page_table[number];
    if (cont) {
      if (second) copy_quoted(second, raw, sizeof raw);
      else raw[0] = 0;
    }
    // An empty title marks the entry as free, and find_page_index then no longer matches its name.
    snprintf(p.title, sizeof p.title, "%s", raw);
    snprintf(p.name, sizeof p.name, "%s", page.c_str());
    return;
  }
  int values[4] = {0, 0, 0, 0};
  int wanted = kind == 'L' ? 2 : 4;
  int index = find_page_index(page.c_str());
  if (page.empty() || read_ints(f, values, wanted) != wanted || index < 0 || index >= CONVENTION_PAGES) return;
  if (cont) {
    while (*cont == ' ') cont++;
    // Only the numbers present are replaced: a continuation with 30 alone changes x and keeps y.
    if (*cont != '"') read_ints(cont, values, wanted);
    if (second) copy_quoted(second, raw, sizeof raw);
    else raw[0] = 0;
  }
  page_decoration d{};
  d.kind = kind == 'L' ? 0 : 1;
  expand_into(d.text, raw);
  d.page = index;
  d.x = scale_convention_x(values[0]);
  d.y = scale_convention_y(values[1]);
  if (d.kind == 1) {
    d.x2 = scale_convention_x(values[2]);
    d.y2 = scale_convention_y(values[3]);
  }
  decoration_list.push_back(d);
}

// The end of a definition shows only when the next line is not a continuation, so that line is
// already read by then; it stays in line with pending set and opens the next round.
void read_convention_definitions(FILE* file, char language_letter) {
  std::string line, joined;
  bool pending = false;  // line holds a line not yet handled
  for (;;) {
    if (!pending && !read_line(file, &line)) break;
    pending = false;
    if (line.size() > DEFINITION_LINE_MAX) line.resize(DEFINITION_LINE_MAX);
    line = without_cr(line);
    if (line.empty() || (line[0] != '.' && line[0] != '@')) continue;
    bool convention = line[0] == '.';
    joined = line;
    std::string next;
    while (read_line(file, &next)) {
      if (next.size() > DEFINITION_LINE_MAX) next.resize(DEFINITION_LINE_MAX);
      next = without_cr(next);
      // Empty lines and lines starting with a blank do not end a convention, so a continuation may
      // follow them. After an '@' line they do end it.
      if (convention && (next.empty() || next[0] == ' ')) continue;
      if (next.empty() || next[0] != '&') {
        line = next;
        pending = true;
        break;
      }
      // Continuations in other languages are passed over, but reading goes on, as the wanted one
      // may come later.
      if (next.size() > 1 && toupper((unsigned char)next[1]) == language_letter) {
        joined += " " + next;
        if (joined.size() > JOINED_LINE_MAX) joined.resize(JOINED_LINE_MAX);
      }
    }
    if (convention) parse_convention_line(joined.c_str());
    else parse_definition_line(joined.c_str());
  }
}

void read_system_conventions(FILE* file) {
  std::string raw;
  bool in_section = false;
  last_found = 0;
  while (read_line(file, &raw)) {
    std::string line = without_cr(raw);
    if (!in_section) {
      // This line is not added to the header, because format_conventions writes it again itself.
      if (line == "Conventions") {
        in_section = true;
        continue;
      }
      // The raw line is kept, with its carriage return, so that a rewrite gives the header back
      // unchanged.
      system_header_text += raw + "\n";
      if (!line.empty() && line[0] == '@') parse_definition_line(line.c_str());
      continue;
    }
    if (!line.empty() && line[0] == '@') parse_definition_line(line.c_str());
    else if (line.size() > 4 && strchr("01YN", line[0])) set_convention_state(line);
  }
}

const char* get_editor_system_name() { return editor_system_name; }
const char* get_editor_system_path() { return editor_system_path; }

void choose_editor_system(const char* name) {
  snprintf(editor_system_name, sizeof editor_system_name, "%s", name);
  make_bidsys_path(editor_system_path, editor_system_name);
}

const std::vector<convention_entry>& conventions() { return convention_list; }
const convention_page& convention_page_at(int index) { return page_table[index]; }
const std::vector<page_decoration>& page_decorations() { return decoration_list; }
const std::string& system_header() { return system_header_text; }

void set_convention_control(size_t index, int control_id) {
  if (index < convention_list.size()) convention_list[index].control_id = control_id;
}

void set_convention_state(size_t index, int state) {
  if (index < convention_list.size()) convention_list[index].state = state;
}

void clear_page_table() {
  for (convention_page& p : page_table) p.title[0] = p.name[0] = 0;
}

// Both flags fall with the lists, so write_conventions refuses to replace a system file with an
// empty section.
void free_conventions() {
  convention_list.clear();
  decoration_list.clear();
  system_header_text.clear();
  definitions_read = system_read = false;
}

void read_conventions() {
  make_bidsys_path(editor_system_path, editor_system_name);
  free_conventions();
  char letter = (char)toupper((unsigned char)get_language_letter(get_language()));
  FILE* file;
  if (open_file(&file, DEFINITION_PATH, "r", true)) {
    // Cleared only once the definition file is open; if it cannot be opened, the former pages
    // stay.
    clear_page_table();
    read_convention_definitions(file, letter);
    // The end of the file and a read error both end the loop; ferror tells them apart.
    definitions_read = !ferror(file);
    fclose(file);
  }
  if (open_file(&file, editor_system_path, "r", true)) {
    read_system_conventions(file);
    system_read = !ferror(file);
    fclose(file);
  }
}

bool conventions_complete() { return definitions_read && system_read; }

std::string format_conventions() {
  std::string out = system_header_text + "Conventions\n";
  // Only 'Y', '0' and '1' are written; an entry left out gets its start value from the definitions
  // at the next read.
  for (const convention_entry& e : convention_list)
    if (e.state != ' ' && e.state != 'N') out += std::string(1, (char)e.state) + " " + e.name + "\n";
  return out + "\n";
}

bool write_conventions() {
  if (!conventions_complete()) {
    log_message(LOG_SYSERR, "conventions of %s not written: %s was not read completely\n", editor_system_path,
                definitions_read ? editor_system_path : DEFINITION_PATH);
    return false;
  }
  std::string text = format_conventions();
  return write_file_atomic(editor_system_path, text.data(), text.size());
}

// Call it once per button in page order, since it updates last_group. For a check box, R1, R1, R2
// and a check box it answers false, true, false, true, true.
bool starts_control_group(int* last_group, const convention_entry& entry) {
  bool start = entry.is_check ? *last_group >= 0 : *last_group != entry.group;
  *last_group = entry.is_check ? -1 : entry.group;
  return start;
}

// Narrow characters count half and backslashes nothing; the first 8 units take 9 pixels each, the
// next 8 take 8, the rest 7. "Splinter bid" has 8 wide and 4 narrow characters, so 10 units: 72 +
// 16 = 88, giving 89 for a label and 104 for a button.
int text_width_estimate(const char* text, bool button) {
  int whole = 0, half = 0;
  for (const char* p = text; *p; p++) {
    if (*p == '\\') continue;
    if (strchr("il -.", *p)) half++;
    else whole++;
  }
  int n = whole + half / 2;
  int width = 0;
  for (int i = 0; i < n; i++) width += i < 8 ? 9 : i < 16 ? 8 : 7;
  return width + (button ? 16 : 1);
}
