/*
 * Checks a compiled rule text token by token without building anything from it, and reports the
 * first malformed spot. The folder check reads the identifier list, counts its entries and passes
 * that count to the text check, which compares identifier numbers with it. The text check moves
 * one shared scan record through the text; the helpers advance its position and line. A failure
 * writes the message and returns false through all callers, so scanning stops there.
 */
#include "bidding/rule_check.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "bidding/rule_files.h"
#include "bidding/rule_scanner.h"
#include "bidding/rule_tokens.h"
#include "core/fileutil.h"
#include "core/pools.h"

namespace {

// The record borrows the text and the message buffer. Reads are bounded by size, not by a closing
// zero byte.
struct scan {
  const char* file;
  const char* text;
  long size;
  long pos;
  long line;
  int ids;
  char* message;
  bool in_bid;   // inside a bid statement: its hand and definition parts carry jump marks
};

// Returns false in all cases, so a check can report and leave in one statement.
bool fail(scan& s, long at, const char* what) {
  snprintf(s.message, RULE_CHECK_MESSAGE_MAX, "%s: line %ld, offset %ld: %s", s.file, s.line, at, what);
  return false;
}

// Moves on only after a valid digit, so on failure the position still points at the offending
// character.
bool digit(scan& s, int* value) {
  if (s.pos >= s.size) return fail(s, s.pos, "cut off inside a token");
  int d = rule_digit_value(s.text[s.pos]);
  if (d < 0 || d >= RULE_DIGIT_BASE) return fail(s, s.pos, "no digit");
  s.pos++;
  *value = d;
  return true;
}

bool jump_mark(scan& s) {
  long at = s.pos;
  // The length is tested first because decoding reads a whole mark from the text.
  if (at + JUMP_MARK_SIZE > s.size) return fail(s, at, "jump mark cut off");
  long line, target;
  if (!decode_jump_mark(s.text + at, &line, &target)) return fail(s, at, "jump mark with a wrong digit");
  if (target > s.size) return fail(s, at, "jump mark beyond the end of the file");
  // A target must lie at or behind the end of its own mark, which rules out jumping backwards or
  // into the mark; the end of the text is still allowed.
  if (target < at + JUMP_MARK_SIZE) return fail(s, at, "jump mark pointing back");
  s.pos += JUMP_MARK_SIZE;
  return true;
}

bool include_name(scan& s) {
  while (s.pos < s.size && (s.text[s.pos] == ' ' || s.text[s.pos] == '\t')) s.pos++;
  int n = 0;
  while (s.pos < s.size) {
    char c = s.text[s.pos];
    bool part = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                c == '/' || c == '_' || c == '\\';
    if (!part) break;
    s.pos++;
    n++;
  }
  if (n == 0 || n > INCLUDE_NAME_MAX) return fail(s, s.pos, "include without a valid name");
  // The character that ends the name is consumed with it, and a newline there still has to count
  // as a line.
  if (s.pos < s.size) {
    if (s.text[s.pos] == '\n') s.line++;
    s.pos++;
  }
  return true;
}

// Consumes one token with its operands. depth counts the included texts that are open, and the
// line number is kept up to date for messages.
bool check_token(scan& s, int* depth) {
  long at = s.pos;
  int c = (unsigned char)s.text[s.pos++];
  int d, e;
  switch (c) {
    case 0: return fail(s, at, "zero byte inside the text");
    case '$':
      // The end mark of the main text ends it; what follows is never read.
      if (*depth == 0) s.pos = s.size;
      else (*depth)--;
      return true;
    case ' ': return true;
    // A colon advances the line number just as a newline does.
    case '\n': case ':': s.line++; return true;
    case ';': if (!digit(s, &d)) return false; s.line += d; return true;
    case '<':
      if (!digit(s, &d) || !digit(s, &e)) return false;
      // Two digits give a larger line step in base 80: digits 1 and 5 add 85 lines.
      s.line += d * 80 + e;
      return true;
    case '!': case '#': case '%': case '&': case '\'': case '(': case ')': case '*': case '+': case ',':
    case '-': case '.': case '/': case '"':
      return true;
    case '0': case '1': case '5': case '6': case '8': case '9': return digit(s, &d);
    case '2': return digit(s, &d) && digit(s, &e);
    case '7':
      if (!digit(s, &d)) return false;
      return d <= 37 || fail(s, at, "unknown call");
    default: break;
  }
  if (c >= 'a' && c <= 'z') {
    if (!digit(s, &d)) return false;
    // A letter and a digit form the identifier number: c with digit 5 is 2 * 80 + 5 = 165, which
    // is valid if the list has at least 166 entries.
    int id = (c - 'a') * 80 + d;
    if (id >= s.ids) {
      char what[64];
      snprintf(what, sizeof what, "unknown identifier %d", id);
      return fail(s, at, what);
    }
    return true;
  }
  const token_def* def = nullptr;
  if (c >= 'A' && c <= 'Z') {
    def = &kTokenTable1[c - 'A'];
  } else if (c == '@' && s.pos < s.size) {
    int x = (unsigned char)s.text[s.pos];
    if (x >= ' ' && x <= 'j') {
      s.pos++;
      def = &kTokenTable2[x - ' '];
    }
  }
  if (!def) return fail(s, at, "unexpected character");
  if (def->cls == TK_CNTRL) {
    // A bid statement runs from its keyword through its range, hand, option
    // and definition parts; a predicate's definitions carry no jump mark.
    if (def->val == 9) s.in_bid = true;
    else if (def->val < 10 || def->val > 13) s.in_bid = false;
    if (def->val == 1 || def->val == 19) return jump_mark(s);
    if (def->val == 11 || def->val == 13) return !s.in_bid || jump_mark(s);
    // The included text follows inline and runs to its own end mark, which lowers the depth again.
    if (def->val == 31) {
      (*depth)++;
      return include_name(s);
    }
  }
  return true;
}

bool read_whole(const std::string& path, std::string* out) {
  FILE* f = nullptr;
  // Binary mode keeps offsets equal to byte positions, which the jump targets are compared with.
  // An empty file counts as read.
  if (!open_file(&f, path.c_str(), "rb", false) || !f) return false;
  char buf[4096];
  size_t n;
  out->clear();
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out->append(buf, n);
  fclose(f);
  return true;
}

// Counts the lines of an identifier list; -1 when a line is malformed.
int count_ids(const std::string& list, long* bad_line) {
  int n = 0;
  long line = 0;
  size_t at = 0;
  while (at < list.size()) {
    size_t end = list.find('\n', at);
    if (end == std::string::npos) end = list.size();
    std::string l = list.substr(at, end - at);
    at = end + 1;
    // Empty lines are skipped but still counted, so the reported line matches the file.
    line++;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.empty()) continue;
    char kind, name[160];
    int type;
    // The width of 159 leaves room for the closing zero in name.
    if (sscanf(l.c_str(), "%c %d %159s", &kind, &type, name) != 3 || !(kind >= 'a' && kind <= 'z')) {
      *bad_line = line;
      return -1;
    }
    n++;
  }
  return n;
}

}  // namespace

bool check_rule_text(const char* file, const char* text, long size, int id_count,
                     char message[RULE_CHECK_MESSAGE_MAX]) {
  scan s{file, text, size, 0, 1, id_count, message, false};
  int depth = 0;
  while (s.pos < s.size)
    if (!check_token(s, &depth)) return false;
  // Reaching the end with an open include means that its end mark is absent. The main end mark
  // sets the position to the end at depth 0.
  return depth == 0 || fail(s, s.pos, "included text not closed: the file is cut off");
}

bool check_rule_folder(const char* suffix, const char* name, char message[RULE_CHECK_MESSAGE_MAX]) {
  std::string dir = std::string(get_install_dir()) + "/BIDRULE/CMP" + (suffix ? suffix : "") + "/";
  std::string list, text;
  std::string idx = dir + name + ".idx";
  if (!read_whole(idx, &list)) {
    snprintf(message, RULE_CHECK_MESSAGE_MAX, "%s: cannot be read", idx.c_str());
    return false;
  }
  long bad = 0;
  int ids = count_ids(list, &bad);
  if (ids < 0) {
    snprintf(message, RULE_CHECK_MESSAGE_MAX, "%s: line %ld: no identifier line", idx.c_str(), bad);
    return false;
  }
  // An empty list is refused, as is one with more entries than the identifier table has room for.
  if (ids == 0 || ids > ID_TAB_SIZE) {
    snprintf(message, RULE_CHECK_MESSAGE_MAX, "%s: %d identifiers", idx.c_str(), ids);
    return false;
  }
  std::string rl = dir + name + ".rl";
  if (!read_whole(rl, &text)) {
    snprintf(message, RULE_CHECK_MESSAGE_MAX, "%s: cannot be read", rl.c_str());
    return false;
  }
  if (!check_rule_text(rl.c_str(), text.data(), (long)text.size(), ids, message)) return false;
  std::string conv = dir + "bico.rl";
  // This second text is optional: if it cannot be read the folder still passes, but if present it
  // is checked against the same identifier count.
  if (read_whole(conv, &text) && !check_rule_text(conv.c_str(), text.data(), (long)text.size(), ids, message))
    return false;
  return true;
}
