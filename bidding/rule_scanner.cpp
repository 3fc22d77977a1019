/*
 * Reads the coded rule text from one memory block and delivers it as tokens, with push-back, line
 * counting and jumps over skipped parts. A load function starts a pass; next_token then serves
 * pushed tokens first and otherwise calls read_token. Included files are not opened: their text
 * already stands in the block behind the include token, so process_include and the end sign '$'
 * only switch name, line and nesting entry. Include tokens are expanded only if the caller allowed
 * it for that next_token call, and jump marks met while reading feed the goto functions.
 */
#include "bidding/rule_scanner.h"

#include <cstdio>
#include <cstring>

#include "bidding/rule_files.h"
#include "bidding/rule_scopes.h"
#include "core/auction.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "files/game_log.h"

namespace {

rule_token cur_token;

// An empty name marks a free entry; parent is -1 while the include is closed, otherwise the index
// of the entry that included it. saved_line and saved_level hold this entry's own state while a
// file it includes is being read. Entry 0 is the main text.
struct IncludeEntry {
  char name[INCLUDE_NAME_MAX + 1];
  long age;
  int parent;
  long sequence;
  long saved_line;
  int saved_level;
};

const char* rule_file_name = "bas";
char* text = nullptr;      // the rule text, zero-terminated
long text_size = 0;
long position = 0;
long line = 1;
rule_token pushed[PUSH_BACK_MAX];
int push_count = 0;
IncludeEntry includes[INCLUDE_MAX];
long include_counter = 0;
int current_include = -1;
const char* current_file = "";
long current_sequence = 0;
// Positions of the marks themselves, not of their targets; -1 is refused by jump_to_mark.
long sit_mark = -1, prev_sit_mark = -1, stmt_mark = -1, decl_mark = -1;
// One-shot permissions: next_token clears both on every call.
bool include_after_pushback = false;
bool include_next = false;
bool mark_recording = false;
char pos_text[128];

bool at_end() { return position >= text_size || text[position] == 0; }

// One base-80 digit; the end of the text yields 0 and is not passed.
int digit() {
  if (!text || at_end()) return 0;
  return rule_digit_value(text[position++]);
}

void fatal_rule_error(const char* what) {
  log_message(LOG_SYSERR, "%s %s: %s\n", "scan", format_rule_pos(), what);
  exit_program(9);
}

// Records the address of the jump mark that follows and passes it.
long record_mark() {
  long mark = position;
  for (int i = 0; i < JUMP_MARK_SIZE && !at_end(); i++) position++;
  return mark;
}

// Line and position from a mark; a mark that does not lie in the text ends
// the pass with a rule error.
void jump_to_mark(long mark) {
  long target_line, target;
  if (!text || mark < 0 || mark + JUMP_MARK_SIZE > text_size ||
      !decode_jump_mark(text + mark, &target_line, &target))
    fatal_rule_error("invalid jump mark");
  if (target > text_size) fatal_rule_error("jump mark beyond the rule text");
  // Marks jump over what follows them; one pointing back would loop forever.
  if (target < mark + JUMP_MARK_SIZE) fatal_rule_error("jump mark pointing back");
  // The line has to come from the mark, since line signs in the skipped text are not read.
  line = target_line;
  position = target;
}

void set_token(int cls, int val) {
  cur_token.cls = (int16_t)cls;
  cur_token.val = (int16_t)val;
}

void process_include() {
  char name[INCLUDE_NAME_MAX + 1];
  int n = 0;
  while (!at_end() && (text[position] == ' ' || text[position] == '\t')) position++;
  if (!at_end()) name[n++] = text[position++];
  while (n < INCLUDE_NAME_MAX && !at_end()) {
    char c = text[position];
    bool part = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '-' || c == '/' || c == '_' || c == '\\';
    if (!part) {
      position++;
      // Counted before the line is saved below, so the including file resumes on the right line.
      if (c == '\n') line++;
      break;
    }
    name[n++] = c;
    position++;
  }
  name[n] = 0;
  int found = -1;
  for (int i = 1; i < INCLUDE_MAX; i++)
    if (includes[i].name[0] && strcmp(includes[i].name, name) == 0) found = i;
  // An entry that still has a parent is open, so the file would include itself.
  if (found >= 0 && includes[found].parent != -1) {
    log_message(LOG_SYSERR, "%s %s: recursion %s fatal\n", "scan", format_rule_pos(), name);
    exit_program(9);
  }
  if (found < 0) {
    for (int i = 1; i < INCLUDE_MAX && found < 0; i++)
      if (!includes[i].name[0]) found = i;
    if (found < 0) {
      // With no free entry the closed one with the greatest age is reused; of ages 3, 7 and 7 the
      // last is taken.
      for (int i = 1; i < INCLUDE_MAX; i++)
        if (includes[i].parent == -1 && (found < 0 || includes[i].age >= includes[found].age))
          found = i;
    }
    if (found < 0) {
      log_message(LOG_SYSERR, "%s %s: include %s too deeply nested, fatal %s\n", "scan",
                  format_rule_pos(), name, "(29 open)");
      exit_program(9);
    }
    snprintf(includes[found].name, sizeof includes[found].name, "%s", name);
    include_counter++;
    includes[found].sequence = include_counter;
  }
  IncludeEntry& cur = includes[current_include];
  cur.saved_line = line;
  cur.saved_level = get_sit_level();
  line = 1;
  includes[found].parent = current_include;
  current_include = found;
  current_file = includes[found].name;
  current_sequence = includes[found].sequence;
  includes[found].age = 0;
  for (int i = 1; i < INCLUDE_MAX; i++) includes[i].age++;
}

void read_token() {
  for (;;) {
    cur_token.val = 0;
    if (!text) {
      set_token(TK_EOF, 0);
      return;
    }
    int c = (unsigned char)text[position];
    // The end is not passed, so each further read sees it again and closes one more open include
    // until the root gives TK_EOF.
    if (c == 0 || position >= text_size) {
      c = 0;
    } else {
      position++;
    }
    if (c == '$' || c == 0) {
      IncludeEntry& e = includes[current_include];
      if (e.parent == -1) {
        set_token(TK_EOF, 0);
        return;
      }
      int parent = e.parent;
      e.parent = -1;
      current_include = parent;
      IncludeEntry& p = includes[parent];
      if (get_sit_level() != p.saved_level) {
        log_message(LOG_SYSERR, "%s: asymetric sitlevel %d %d at %s (%d %s)\n", "scan",
                    get_sit_level(), p.saved_level, e.name, parent, p.name);
        exit_program(1);
      }
      current_file = p.name;
      current_sequence = p.sequence;
      line = p.saved_line;
      continue;
    }
    if (c == ' ') continue;
    if (c == '\n' || c == ':') {
      line++;
      continue;
    }
    if (c == ';') {
      line += digit();
      continue;
    }
    if (c == '<') {
      // The first digit is read in its own statement because C++ leaves the order of two calls in
      // one sum open. Digits 2 and 5 add 165 lines.
      int d1 = digit();
      line += d1 * 80 + digit();
      continue;
    }
    switch (c) {
      case '!': case '#': case '%': case '&': case '\'': case '(': case ')': case '*':
      case '+': case ',': case '-': case '.': case '/': case '"':
        set_token(c, 0);
        return;
      // Small numbers take one digit, multiples of ten use '1', so digit 5 gives 50, and '2' takes
      // two digits: 1 and 20 give 100.
      case '0': set_token(TK_INTC, digit()); return;
      case '1': set_token(TK_INTC, digit() * 10); return;
      case '2': {
        int d1 = digit();
        set_token(TK_INTC, d1 * 80 + digit());
        return;
      }
      case '5': case '6': case '8': case '9': set_token(c, digit()); return;
      case '7': {
        int index = digit();
        set_token(TK_BIDC, (index >= 0 && index <= 37) ? call_index_to_code(index) : 255);
        return;
      }
      default: break;
    }
    if (c >= 'a' && c <= 'z') {
      int second = digit();
      // There are 80 ids per letter: 'c' with digit 5 is id 165.
      set_token(TK_ID, (c - 'a') * 80 + second);
      return;
    }
    const token_def* def = nullptr;
    if (c >= 'A' && c <= 'Z') {
      def = &kTokenTable1[c - 'A'];
    } else if (c == '@' && !at_end()) {
      int d = (unsigned char)text[position];
      if (d >= ' ' && d <= 'j') {
        position++;
        def = &kTokenTable2[d - ' '];
      } else {
        c = d;
      }
    }
    if (!def) {
      log_message(LOG_SYSERR, "%s %s: %c unexpected\n", "scan", format_rule_pos(), c);
      set_token(TK_UNKNOWN, 0);
      return;
    }
    set_token(def->cls, def->val);
    if (def->cls == TK_CNTRL) {
      if (def->val == 1) {
        // Kept because a following token of this kind may already have been read and pushed back;
        // goto_sit_mark then needs the older mark.
        prev_sit_mark = sit_mark;
        sit_mark = record_mark();
      } else if (def->val == 19) {
        decl_mark = record_mark();
      } else if ((def->val == 11 || def->val == 13) && mark_recording) {
        stmt_mark = record_mark();
      }
    }
    return;
  }
}

bool is_include_token() { return cur_token.cls == TK_CNTRL && cur_token.val == 31; }

// Takes over block, which must come from mem_alloc, and frees the text before it.
void set_text(char* block, long size) {
  if (text) mem_free(text);
  text = block;
  text_size = size;
}

void start_pass(int parent) {
  position = 0;
  line = 1;
  includes[0].parent = parent;
  current_include = 0;
  current_file = includes[0].name;
  current_sequence = includes[0].sequence;
  push_count = 0;
}

// The same name again reuses the loaded text and only restarts the pass; the comparison covers 31
// characters.
void load_named(const char* name, int parent) {
  if (strncmp(includes[0].name, name, 31) != 0 || !text) {
    snprintf(includes[0].name, sizeof includes[0].name, "%s", name);
    FILE* f = open_rule_file(name, RULE_FILE_TEXT);
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    if (size < 0) size = 0;
    fseek(f, 0, SEEK_SET);
    char* block = (char*)mem_alloc(size + 4, "RLB");
    // fread can deliver fewer bytes than ftell reported, so the count read becomes the size.
    size = (long)fread(block, 1, size, f);
    block[size] = 0;
    fclose(f);
    set_text(block, size);
    includes[0].sequence = include_counter;
  }
  start_pass(parent);
}

}  // namespace

// Only the pointer is kept, so the string must outlive its use here.
void set_rule_file_name(const char* name) { rule_file_name = name; }
const char* get_rule_file_name() { return rule_file_name; }

void load_rule_text() { load_named(rule_file_name, -1); }

// The open include entry becomes the parent, so the end of this text leads back to that entry
// instead of giving TK_EOF at once.
void load_conv_rule_text() { load_named("bico", current_include); }

// Copies bytes, so the caller keeps them. A later load under the same name finds this text and
// reads no file.
void load_rule_text_from(const char* name, const char* bytes, long size) {
  char* block = (char*)mem_alloc(size + 4, "RLB");
  memcpy(block, bytes, size);
  block[size] = 0;
  set_text(block, size);
  snprintf(includes[0].name, sizeof includes[0].name, "%s", name);
  includes[0].sequence = include_counter;
  start_pass(-1);
}

void free_rule_text() {
  set_text(nullptr, 0);
  memset(&includes[0], 0, sizeof includes[0]);
  includes[0].parent = -1;
}

void reset_include_table() {
  memset(includes, 0, sizeof includes);
  // A parent of 0 would mean open and included by the main text.
  for (IncludeEntry& e : includes) e.parent = -1;
}

// Leaves entry 0 alone so that load_named still recognises the loaded text.
void reset_scanner_state() {
  for (int i = 1; i < INCLUDE_MAX; i++) {
    memset(&includes[i], 0, sizeof includes[i]);
    includes[i].parent = -1;
  }
  position = 0;
  include_counter = 0;
}

void next_token() {
  if (push_count > 0) {
    cur_token = pushed[--push_count];
    if (is_include_token() && include_after_pushback) {
      // The file name is read from the current position, so nothing may have been read past the
      // include token before it was pushed back.
      process_include();
      if (push_count > 0) {
        cur_token = pushed[--push_count];
      } else {
        read_token();
        if (include_next && is_include_token()) {
          process_include();
          read_token();
        }
      }
    }
  } else {
    read_token();
    if (include_next && is_include_token()) {
      process_include();
      read_token();
    }
  }
  include_after_pushback = false;
  include_next = false;
}

// The last token pushed is the first returned, and cur_token stays as it is. The message comes
// when the last free entry is used, the exit when none is left.
void push_token() {
  if (push_count >= PUSH_BACK_MAX - 1)
    log_message(LOG_SYSERR, "%s %s: too many push operations %d\n", "scan", format_rule_pos(),
                push_count);
  if (push_count >= PUSH_BACK_MAX) exit_program(9);
  pushed[push_count++] = cur_token;
}

void allow_include_after_pushback() { include_after_pushback = true; }
void allow_include_next() { include_next = true; }
void mark_recording_on() { mark_recording = true; }
void mark_recording_off() { mark_recording = false; }

void goto_decl_end_mark() {
  if (push_count > 0) {
    cur_token = pushed[0];
    push_count = 0;
  }
  jump_to_mark(decl_mark);
}

void goto_sit_mark() {
  long mark = sit_mark;
  if (push_count == 1) {
    cur_token = pushed[0];
    // Reading the next such token has already overwritten sit_mark, so the mark to leave by is the
    // previous one.
    if (cur_token.cls == TK_CNTRL && cur_token.val == 1) mark = prev_sit_mark;
  }
  push_count = 0;
  jump_to_mark(mark);
}

long goto_list_mark() {
  push_count = 0;
  jump_to_mark(stmt_mark);
  return position;
}

// Pushed tokens are searched first and dropped up to the control token, which remains pushed, so
// next_token delivers it.
void skip_to_control() {
  while (push_count > 0) {
    cur_token = pushed[--push_count];
    if (cur_token.cls == TK_CNTRL) {
      push_count++;
      return;
    }
  }
  // The end of the text also ends the search.
  do {
    read_token();
  } while (cur_token.cls != TK_CNTRL && cur_token.cls != TK_EOF);
  pushed[0] = cur_token;
  push_count = 1;
}

void get_rule_pos(long* pos, long* ln) {
  *pos = position;
  *ln = line;
}

// Pairs with get_rule_pos. Pushed tokens are dropped because they come from the old position; the
// open include is not switched.
void set_rule_pos(long pos, long ln) {
  if (pos < 0 || pos > text_size) fatal_rule_error("invalid rule position");
  position = pos;
  line = ln;
  push_count = 0;
}

void get_rule_origin(const char** file, long* sequence, long* ln) {
  if (file) *file = current_file;
  if (sequence) *sequence = current_sequence;
  if (ln) *ln = line;
}

// Returns one shared buffer that the next call overwrites.
const char* format_rule_pos() {
  snprintf(pos_text, sizeof pos_text, "file %s line %ld ", current_file, line);
  for (char* p = pos_text; *p; p++)
    if (*p == '\\') *p = '/';
  return pos_text;
}

void print_token(int channel, rule_token token) {
  const char* name = nullptr;
  for (const token_class_name& c : kTokenClassNames)
    if (c.cls == token.cls) name = c.trace;
  if (!name) {
    log_message(channel, "unknown token %d ", token.cls);
    return;
  }
  log_message(channel, "%s", name);
  if (token.cls == TK_ID) {
    if (token.val >= 0 && token.val < get_id_count())
      o_id(channel, token.val);
    else
      log_message(channel, "%d", token.val);
    log_message(channel, "\n");
  } else if (token.cls == TK_INTC) {
    log_message(channel, "%d\n", token.val);
  } else {
    // The cast keeps negative values to four hex digits: -1 prints as ffff.
    log_message(channel, "%x\n", (unsigned)(uint16_t)token.val);
  }
}

// Refers to the live token, so copy cls and val before reading on.
const rule_token& current_token() { return cur_token; }

bool is_token(int cls, int val) { return cur_token.cls == cls && cur_token.val == val; }
