/*
 * Compiles rule sources into a compact token text, a numbered identifier list and one list of
 * display texts per language. lex first turns a whole source into tokens; a recursive descent
 * parser then checks the grammar and appends its output as it goes, building no tree, so a name
 * has to be declared before an expression uses it. Conventions are read before the main rules and
 * share their identifier numbering. Jump marks are reserved as blanks and filled in once their
 * target is known. An error travels as an exception to compile_rules, which turns it into a
 * message; write_rule_files stores a finished result.
 */
#include "tools/rulec/rule_compiler.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "bidding/rule_decl.h"
#include "bidding/rule_defs.h"
#include "bidding/rule_files.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_parser.h"
#include "bidding/rule_scanner.h"
#include "bidding/rule_scopes.h"
#include "tools/rulec/rule_words.h"

namespace {

// Includes open at once besides the main file.
const int kOpenIncludesMax = INCLUDE_MAX - 1;

// ---------------------------------------------------------------- source tokens

enum TokKind { S_WORD, S_NUM, S_CALL, S_CARD, S_RANK, S_SYM, S_RAW, S_TEXT, S_END };

// The meaning of value depends on kind: the number itself, a call 0 to 37, a card 0 to 51, a rank
// 0 to 12, or the value behind a raw token's colon. raw_cls is set for raw tokens alone, and line
// decides on which output line the token lands.
struct Tok {
  TokKind kind;
  std::string text;
  int value = 0;
  char raw_cls = 0;
  int line = 0;
};

struct CompileError {
  std::string message;
};

// Does not return, so callers need no break or return after it. The message has the form
// file:line: text, and the exception ends the compilation at the first error.
[[noreturn]] void fail(const std::string& file, int line, const std::string& msg) {
  throw CompileError{file + ":" + std::to_string(line) + ": " + msg};
}

bool is_word_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
// A minus inside a word belongs to it, so that words like sel-0 stay whole; a-b is therefore one
// word, and a subtraction needs a blank before its sign.
bool is_word_char(char c) { return is_word_start(c) || (c >= '0' && c <= '9') || c == '-'; }
// Gives 0 for the two up to 12 for the ace, with T for the ten at 8; -1 tells lex that the
// character is no rank.
int rank_of(char c) {
  const char* ranks = "23456789TJQKA";
  for (int i = 0; i < 13; i++)
    if (ranks[i] == c) return i;
  return -1;
}
int suit_of(char c) {
  const char* suits = "CDHS";
  for (int i = 0; i < 4; i++)
    if (suits[i] == c) return i;
  return -1;
}

// Turns UTF-8 text of a display text into Windows-1252 (Latin-1 range), blanks
// into no-break spaces, so that the text stays one field of its line.
bool to_display_text(const std::string& in, std::string* out) {
  out->clear();
  for (size_t i = 0; i < in.size(); i++) {
    unsigned char c = (unsigned char)in[i];
    if (c == ' ') {
      *out += '\xA0';  // no-break space
    } else if (c < 0x80) {
      *out += (char)c;
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < in.size()) {
      // A sequence led by C2 or C3 covers U+0080 to U+00FF: C3 A9 gives (3 << 6) | 0x29 = E9.
      // Other lead bytes and a missing or wrong second byte make the function return false, with
      // out possibly half filled.
      unsigned char d = (unsigned char)in[++i];
      if ((d & 0xC0) != 0x80) return false;
      *out += (char)(((c & 0x03) << 6) | (d & 0x3F));
    } else {
      return false;
    }
  }
  return true;
}

// Knows nothing of the grammar except the form of a label line. The list it returns ends with an
// S_END token that carries the last line number.
std::vector<Tok> lex(const std::string& file, const std::string& src) {
  std::vector<Tok> toks;
  int line = 1;
  size_t i = 0;
  auto push = [&](TokKind k, std::string text, int value = 0) {
    Tok t;
    t.kind = k;
    t.text = std::move(text);
    t.value = value;
    t.line = line;
    toks.push_back(t);
  };
  // This pass covers comments and display texts too, which the main loop skips or takes over
  // without looking at their bytes. line is counted here for the messages and set back to 1
  // afterwards.
  for (size_t k = 0; k < src.size(); k++) {
    if (src[k] == '\r') fail(file, line, "carriage return byte");
    if (src[k] == '\t') fail(file, line, "tab byte");
    if (src[k] == '\n') line++;
  }
  line = 1;
  while (i < src.size()) {
    char c = src[i];
    if (c == '\n') {
      line++;
      i++;
    } else if (c == ' ') {
      i++;
    } else if (c == '#') {
      while (i < src.size() && src[i] != '\n') i++;
    } else if ((unsigned char)c < 32 || (unsigned char)c >= 127) {
      fail(file, line, "unexpected byte outside a comment or display text");
    } else if (is_word_start(c)) {
      size_t s = i;
      while (i < src.size() && is_word_char(src[i])) i++;
      std::string w = src.substr(s, i - s);
      if (w == "pass" || w == "double" || w == "redouble") {
        // The three calls follow the 35 bids, which are numbered from 0 for 1C to 34 for 7NT.
        push(S_CALL, w, w == "pass" ? 35 : w == "double" ? 36 : 37);
      } else if (w == "label") {
        // label NAME LETTER text up to the end of the line
        push(S_WORD, w);
        // Name and letter are taken as plain words here; label() checks them. The rest of the line
        // becomes one text token in which # is an ordinary character, and blanks at both ends are
        // dropped.
        for (int part = 0; part < 2; part++) {
          while (i < src.size() && src[i] == ' ') i++;
          size_t p = i;
          while (i < src.size() && is_word_char(src[i])) i++;
          if (p == i) fail(file, line, "label needs a name, a language letter and a text");
          push(S_WORD, src.substr(p, i - p));
        }
        while (i < src.size() && src[i] == ' ') i++;
        size_t p = i;
        while (i < src.size() && src[i] != '\n') i++;
        size_t e = i;
        while (e > p && src[e - 1] == ' ') e--;
        push(S_TEXT, src.substr(p, e - p));
      } else {
        push(S_WORD, w);
      }
    } else if (c >= '0' && c <= '9') {
      // Letters are read along with the digits so that 1NT becomes one piece. With digits alone it
      // is a number; otherwise it has to be a bid.
      size_t s = i;
      while (i < src.size() && (isalnum((unsigned char)src[i]))) i++;
      std::string w = src.substr(s, i - s);
      bool digits = w.find_first_not_of("0123456789") == std::string::npos;
      if (digits) {
        // Six digits cannot overflow stoi; the limit of the output format is tested later, in
        // intc.
        if (w.size() > 6) fail(file, line, "number " + w + " too large");
        push(S_NUM, w, std::stoi(w));
      } else {
        static const char* strains[] = {"C", "D", "H", "S", "NT"};
        int idx = -1;
        // Five strains per level make one index: 3H gives 2 * 5 + 2 = 12.
        if (w[0] >= '1' && w[0] <= '7')
          for (int s2 = 0; s2 < 5; s2++)
            if (w.substr(1) == strains[s2]) idx = (w[0] - '1') * 5 + s2;
        if (idx < 0) fail(file, line, "'" + w + "' is neither a number nor a call");
        push(S_CALL, w, idx);
      }
    } else if (c == '\'') {
      size_t s = ++i;
      while (i < src.size() && isalnum((unsigned char)src[i])) i++;
      std::string w = src.substr(s, i - s);
      // Two characters are a card with the suit first: 'SA gives 12 * 4 + 3 = 51 and 'C2 gives 0.
      // A single character is a rank.
      if (w.size() == 2 && suit_of(w[0]) >= 0 && rank_of(w[1]) >= 0)
        push(S_CARD, w, rank_of(w[1]) * 4 + suit_of(w[0]));
      else if (w.size() == 1 && rank_of(w[0]) >= 0)
        push(S_RANK, w, rank_of(w[0]));
      else
        fail(file, line, "'" + w + " is neither a card nor a rank");
    } else if (c == '@') {
      size_t s = ++i;
      while (i < src.size() && isalpha((unsigned char)src[i])) i++;
      std::string cls = src.substr(s, i - s);
      char k = find_class_name(cls);
      if (!k || i >= src.size() || src[i] != ':') fail(file, line, "raw token needs @CLASS:value");
      size_t v = ++i;
      while (i < src.size() && isdigit((unsigned char)src[i])) i++;
      if (v == i || i - v > 5) fail(file, line, "raw token needs @CLASS:value");
      push(S_RAW, "@" + cls, std::stoi(src.substr(v, i - v)));
      toks.back().raw_cls = k;
    } else {
      static const char* two[] = {"<-", "<=", ">=", "<>", "->", "=>"};
      std::string sym(1, c);
      // Two-character symbols win over their first character, so a<-3 contains the arrow <-; a
      // comparison with a negative number needs a blank after the <.
      for (const char* t : two)
        if (src.compare(i, 2, t) == 0) sym = t;
      if (std::string("()[]{},:;!+-*/&.|=<>").find(c) == std::string::npos)
        fail(file, line, std::string("unexpected character '") + c + "'");
      i += sym.size();
      push(S_SYM, sym);
    }
  }
  // The parser counts on this token: peek stays on it and take does not pass it, so reading beyond
  // the source yields S_END again and again.
  Tok end;
  end.kind = S_END;
  end.line = line;
  toks.push_back(end);
  return toks;
}

// ---------------------------------------------------------------- the compiler

enum DeclKind { D_NONE, D_BUILTIN, D_VAR, D_RANGE, D_ARRAY, D_STATE, D_CONV, D_PRED, D_FUNC,
                D_SYMBOL, D_PARAM };

// State of one open source. The parser reads from the innermost one. Each has its own line count
// and its own sets of condition lines, because line numbers start at 1 again in an include.
struct FileCtx {
  std::string name;
  std::vector<Tok> toks;
  size_t pos = 0;
  int line = 1;  // the scanner's line at the end of the emitted text
  std::set<int> sit_lines, hand_lines;
};

// One instance compiles one rule system, since identifiers, counts and output pile up in it. The
// grammar methods check the next tokens, consume them and emit their bytes at once; after an
// exception the object holds partial output and is dropped.
class Compiler {
 public:
  explicit Compiler(const source_reader& read) : read_(read) {
    // Built-ins are entered first and so take the lowest identifier numbers, in the order of their
    // table; another order would change the bytes that ident writes for them.
    for (int i = 0; i < BUILTIN_COUNT; i++) add_id(kBuiltinNames[i], 'b', 6, D_BUILTIN);
    // The relation factors among these names are built-ins already and keep their place.
    for (const predef_name& p : kPredefNames) add_id(p.name, 'x', 0, D_NONE);
  }

  void compile(rule_output* out) {
    std::string text;
    // The conventions source is optional, the main one is not. Conventions come first so that
    // their names are declared when the main rules use them in paths.
    if (read_("bico", &text)) compile_conventions(text);
    if (!read_("bas", &text)) throw CompileError{"bas: no main rule source"};
    FileCtx f;
    f.name = "bas";
    f.toks = lex("bas", text);
    files_.push_back(&f);
    open_files_.insert("bas");
    // Entry for the outermost level, so that a declaration part outside a situation finds a slot
    // in back().
    sit_has_decl_.push_back(false);
    statements(1, false, false);
    if (peek().kind != S_END) fail(cur().name, peek().line, "'end' without a situation");
    files_.pop_back();
    // out is filled only from here on, after the last check, so a failed compilation leaves it as
    // it was.
    out->rl = rl_;
    out->bico = bico_;
    out->idx.clear();
    // The position of a line is the identifier number, so the entries must stay in the order of
    // ids_. The text lists below use the same order, with a - where an identifier has no text in
    // that language, which keeps their lines in step.
    for (size_t i = 0; i < ids_.size(); i++)
      out->idx += std::string(1, ids_[i].kind) + " " + std::to_string(ids_[i].type) + " " +
                  ids_[i].name + "\n";
    for (int l = 0; l < 6; l++) {
      out->texts[l].clear();
      for (size_t i = 0; i < ids_.size(); i++) {
        auto it = ids_[i].texts.find(kTextLetters[l]);
        out->texts[l] += std::string(1, ids_[i].kind) + " " + std::to_string(ids_[i].type) + " " +
                         (it == ids_[i].texts.end() ? std::string("-") : it->second) + "\n";
      }
    }
  }

 private:
  // kind is the letter written to the files, decl the parser's own view. A name met before its
  // declaration has kind x and decl D_NONE; declare or id_groups fills these in later without
  // changing its number.
  struct IdEntry {
    std::string name;
    char kind;
    int type;
    DeclKind decl;
    std::map<char, std::string> texts;
  };

  const source_reader& read_;
  // The index is the number that ident encodes, so entries are only appended, not removed or
  // moved.
  std::vector<IdEntry> ids_;
  std::map<std::string, int> id_by_name_;
  std::string rl_, bico_;
  // Target of emit_bytes, mark and patch; compile_conventions points it at bico_ while it runs.
  std::string* out_ = &rl_;
  // Points to FileCtx objects on the stacks of compile, compile_conventions and include, which pop
  // their entry before they return.
  std::vector<FileCtx*> files_;
  std::set<std::string> open_files_;
  std::vector<bool> sit_has_decl_;  // per open situation: has a declaration part
  int stored_sits_ = 0;
  // Distinct names, counted against the limits: a name declared twice counts once, and nested
  // states are not entered.
  std::set<std::string> vars_, states_;
  std::set<std::string> params_;  // formal parameters of the definition being read
  bool set_relation_ = false;     // inside a set relation 'then' is an operator

  // ---- identifiers

  int add_id(const std::string& name, char kind, int type, DeclKind decl) {
    // A known name keeps its first kind, type and decl; the arguments matter only for a new one. A
    // caller that wants other values has to change the returned entry itself.
    auto it = id_by_name_.find(name);
    if (it != id_by_name_.end()) return it->second;
    if ((int)ids_.size() >= ID_TAB_SIZE)
      fail(files_.empty() ? "bico" : cur().name, files_.empty() ? 0 : last_line(),
           "more than " + std::to_string(ID_TAB_SIZE) + " identifiers");
    ids_.push_back({name, kind, type, decl, {}});
    id_by_name_[name] = (int)ids_.size() - 1;
    return (int)ids_.size() - 1;
  }
  DeclKind decl_of(const std::string& name) {
    // A formal parameter hides a global declaration of the same name while its definition is being
    // read.
    if (params_.count(name)) return D_PARAM;
    auto it = id_by_name_.find(name);
    return it == id_by_name_.end() ? D_NONE : ids_[it->second].decl;
  }
  // Repeating a declaration of the same kind is accepted and keeps the number; another kind is an
  // error. An entry that was created by a mere mention takes over the new kind letter.
  void declare(const Tok& t, DeclKind d, char kind_letter) {
    check_name(t);
    int n = add_id(t.text, kind_letter, d == D_CONV ? 13 : 0, d);
    IdEntry& e = ids_[n];
    if (e.decl != D_NONE && e.decl != d)
      fail(cur().name, t.line, "'" + t.text + "' is already declared as something else");
    e.decl = d;
    if (e.kind == 'x') e.kind = kind_letter;
  }
  void check_name(const Tok& t) {
    // Reserved words, type names and label are refused because the parser tests for those meanings
    // before it looks up a name.
    word_token w;
    if (t.kind != S_WORD || find_word(t.text, &w) || find_type_name(t.text) >= 0 || t.text == "label")
      fail(cur().name, t.line, "identifier expected, found '" + t.text + "'");
  }

  // ---- reading

  FileCtx& cur() { return *files_.back(); }
  // The returned reference still holds after a take(), because taking moves only pos and the token
  // list no longer changes; statements relies on this for its messages.
  const Tok& peek(int ahead = 0) {
    FileCtx& f = cur();
    size_t p = f.pos + ahead;
    return f.toks[p < f.toks.size() ? p : f.toks.size() - 1];
  }
  int last_line() { return peek().line; }
  Tok take() {
    Tok t = peek();
    if (t.kind != S_END) cur().pos++;
    return t;
  }
  [[noreturn]] void error(const Tok& t, const std::string& msg) {
    fail(cur().name, t.line, msg + (t.kind == S_END ? " (at the end of the file)" : ", found '" + t.text + "'"));
  }
  bool is(const Tok& t, char cls, int value) {
    word_token w;
    if (t.kind != S_WORD && t.kind != S_SYM) return false;
    return find_word(t.text, &w) && w.cls == cls && (value < 0 || w.value == value);
  }
  bool at(char cls, int value = -1) { return is(peek(), cls, value); }
  bool at_sym(const char* s) { return peek().kind == S_SYM && peek().text == s; }
  bool at_word(const char* s) { return peek().kind == S_WORD && peek().text == s; }

  // ---- emitting

  void to_line(int line) {
    FileCtx& f = cur();
    // Line breaks are added until the output stands on the token's source line, so jump targets
    // and hand conditions can be named by source line. Lines that hold only comments or labels
    // come out empty, and a token from an earlier line is appended without going back.
    while (f.line < line) {
      *out_ += '\n';
      f.line++;
    }
  }
  void emit_bytes(int line, const std::string& bytes) {
    to_line(line);
    *out_ += bytes;
  }
  // Emits the fixed token of a word or symbol.
  void word(const Tok& t) {
    word_token w;
    if (!find_word(t.text, &w)) error(t, "unknown word");
    emit_bytes(t.line, token_bytes(w));
  }
  void expect(char cls, int value, const std::string& what) {
    if (!at(cls, value)) error(peek(), what + " expected");
    word(take());
  }
  // Picks the shortest form. 45 is 0 and the digit for 45; 250 is 1 and the digit for 25; 125 is 2
  // and the digits for 1 and 45, since 125 = 80 + 45. 800 takes the long form, as 800 / 10 is no
  // longer below 80.
  void intc(const Tok& t) {
    int v = t.value;
    std::string b;
    if (v < 80) b = std::string("0") + rule_digit(v);
    else if (v % 10 == 0 && v / 10 < 80) b = std::string("1") + rule_digit(v / 10);
    else if (v <= RULE_TWO_DIGIT_MAX) b = std::string("2") + rule_digit(v / 80) + rule_digit(v % 80);
    else fail(cur().name, t.line, "number " + t.text + " beyond " + std::to_string(RULE_TWO_DIGIT_MAX));
    emit_bytes(t.line, b);
  }
  void number(const char* what) {
    if (peek().kind != S_NUM) error(peek(), std::string(what) + " expected");
    intc(take());
  }
  // Two characters in base 80: number 165 becomes c and the digit for 5. The name must have been
  // entered before, as at() throws for an unknown one, and compile_rules does not catch that
  // exception.
  void ident(const Tok& t) {
    int n = id_by_name_.at(t.text);
    emit_bytes(t.line, std::string(1, (char)('a' + n / 80)) + rule_digit(n % 80));
  }
  void raw(const Tok& t) {
    char k = t.raw_cls;
    int v = t.value;
    std::string b;
    if (k == TK_INTC) {
      intc(t);
      return;
    }
    // These classes carry a single digit, taken as given. Integers went through intc for their
    // variable length, and the remaining classes must be known to token_bytes, whose empty answer
    // means that there is no such token.
    if (k == TK_RELFACT || k == TK_TYPEC || k == TK_BIDC || k == TK_CARDC || k == TK_VALUEC) {
      if (v > 79) fail(cur().name, t.line, "raw value beyond 79");
      b = std::string(1, k) + rule_digit(v);
    } else {
      b = token_bytes({k, v});
      if (b.empty()) fail(cur().name, t.line, "no such token " + t.text + ":" + std::to_string(v));
    }
    emit_bytes(t.line, b);
  }
  // A 6-character jump mark to be filled in by patch().
  size_t mark(int line) {
    // Emitting an empty string only brings the output up to the line before the position is taken.
    // The result is an offset rather than a pointer, so it survives growth of the string.
    emit_bytes(line, "");
    size_t at_pos = out_->size();
    *out_ += "      ";
    return at_pos;
  }
  void patch(size_t where) {
    // The target is the present end of the output, so patch has to run right after the last token
    // of the part to be skipped. It uses the line of the emitted text, not that of the next token.
    // The mark is replaced by one of the same length, so offsets already recorded stay right.
    int line = cur().line;
    long pos = (long)out_->size();
    if (line > RULE_TWO_DIGIT_MAX)
      fail(cur().name, line, "jump target beyond line " + std::to_string(RULE_TWO_DIGIT_MAX));
    if (pos >= JUMP_OFFSET_LIMIT) fail(cur().name, line, "jump target beyond the offset range");
    char m[JUMP_MARK_SIZE];
    encode_jump_mark(line, pos, m);
    out_->replace(where, JUMP_MARK_SIZE, m, JUMP_MARK_SIZE);
  }

  // ---- conventions

  void compile_conventions(const std::string& text) {
    FileCtx f;
    f.name = "bico";
    f.toks = lex("bico", text);
    files_.push_back(&f);
    out_ = &bico_;
    if (peek().kind != S_END) convention_list(0);
    if (peek().kind != S_END) error(peek(), "',' or the end of the conventions expected");
    files_.pop_back();
    out_ = &rl_;
  }
  // Reads a comma list in which a name may have a bracketed list of children, one recursion per
  // level. Names of all levels go into the one identifier table, so a child's name is not local to
  // its parent.
  void convention_list(int depth) {
    for (;;) {
      Tok t = take();
      declare(t, D_CONV, 'a');
      ident(t);
      if (at(TK_PARENT, 1)) {
        if (depth + 1 >= PATH_IDS_MAX) error(peek(), "conventions nest at most four levels");
        word(take());
        convention_list(depth + 1);
        expect(TK_PARENT, 2, "']'");
      }
      if (!at(TK_COMMA)) return;
      word(take());
    }
  }

  // ---- bodies

  // Statements of a body up to 'end' or the end of the file. armed: an include
  // may stand first.
  void statements(int level, bool armed, bool decl_only) {
    // Counts the open repeats of this body alone, so an 'until' cannot close a 'repeat' that
    // stands outside the situation or include.
    int repeats = 0;
    for (;;) {
      const Tok& t = peek();
      if (t.kind == S_END || (t.kind == S_WORD && t.text == "end")) break;
      if (t.kind == S_WORD && t.text == "include") {
        if (!armed) error(t, "include only first in a situation body or a declaration part");
        include(level, decl_only);
        armed = false;
        continue;
      }
      // Anything else, labels included, ends the chance for an include. declaration_part differs
      // here and lets labels stand before its include.
      armed = false;
      if (t.kind == S_WORD && t.text == "label") {
        label();
        continue;
      }
      // Tried before the statement check because both kinds start with a word of class TK_CNTRL;
      // it consumes nothing when it returns false.
      if (declaration()) continue;
      if (decl_only) error(t, "declaration expected");
      if (!is(t, TK_CNTRL, -1)) error(t, "statement expected");
      word_token w;
      find_word(t.text, &w);
      switch (w.value) {
        case 1: situation(level); break;
        case 9: bid(); break;
        case 17: word(take()); defs(true); break;
        case 18: word(take()); arg_table(ARG_TABLE_MAX); break;
        case 19: declaration_part(level); break;
        case 21: word(take()); repeats++; break;
        case 22:
          if (repeats == 0) error(t, "'until' without 'repeat'");
          word(take());
          expr(false);
          repeats--;
          break;
        default: error(t, "statement expected");
      }
    }
    if (repeats > 0) fail(cur().name, peek().line, "'repeat' without 'until'");
  }

  bool declaration() {
    const Tok& t = peek();
    if (!is(t, TK_CNTRL, -1)) return false;
    word_token w;
    find_word(t.text, &w);
    switch (w.value) {
      case 3: word(take()); var_list(D_VAR); return true;
      case 4: word(take()); var_list(D_RANGE); return true;
      case 5: word(take()); state_list(0); return true;
      case 6: word(take()); symbols(); return true;
      case 7: word(take()); pred_func(false); return true;
      case 8: word(take()); pred_func(true); return true;
      default: return false;
    }
  }

  void declaration_part(int level) {
    Tok t = take();
    word(t);
    size_t m = mark(t.line);
    // Several declaration parts in one situation count once. The total runs over the whole rule
    // system, includes too, and is not lowered when a situation ends.
    if (!sit_has_decl_.back()) {
      sit_has_decl_.back() = true;
      if (++stored_sits_ > SIT_STORE_MAX)
        fail(cur().name, t.line, "more than " + std::to_string(SIT_STORE_MAX) +
                                     " situations with declaration parts");
    }
    bool armed = true;
    for (;;) {
      if (at_word("include")) {
        if (!armed) error(peek(), "include only first in a situation body or a declaration part");
        include(level, true);
        armed = false;
        continue;
      }
      if (at_word("label")) {
        label();
        continue;
      }
      armed = false;
      if (!declaration()) break;
    }
    // The target lies just behind the last declaration, so a reader of the output can step over
    // the whole part.
    patch(m);
  }

  // The parts come in a fixed order: an optional choice in braces, an optional weight in brackets,
  // the condition, the body and 'end'. The mark behind the opening word is filled in after 'end',
  // so it leads past the whole situation.
  void situation(int level) {
    Tok t = take();
    if (level + 1 > SIT_DEPTH_MAX)
      fail(cur().name, t.line, "situations nested deeper than " + std::to_string(SIT_DEPTH_MAX));
    word(t);
    size_t m = mark(t.line);
    if (at(TK_PARENT, 3)) {
      word(take());
      if (!at(TK_RESVAR, 7) && !at(TK_RESVAR, 8)) error(peek(), "'sel-0' or 'sel-8' expected");
      word(take());
      expect(TK_PARENT, 4, "'}'");
    }
    if (at(TK_PARENT, 1)) {
      word(take());
      number("situation weight");
      expect(TK_PARENT, 2, "']'");
    }
    int cond_line = peek().line;
    // Keyed by the line of the condition's first token, separately for each source; insert reports
    // a line that is already in use.
    if (!cur().sit_lines.insert(cond_line).second)
      fail(cur().name, cond_line, "second situation condition on one line");
    expr(false);
    sit_has_decl_.push_back(false);
    statements(level + 1, true, false);
    sit_has_decl_.pop_back();
    if (!at_word("end")) error(peek(), "'end' of the situation expected");
    word(take());
    patch(m);
  }

  void include(int level, bool decl_only) {
    Tok t = take();
    Tok name = take();
    if (name.kind != S_WORD && name.kind != S_NUM) error(name, "include name expected");
    std::string n = name.text;
    // include names may hold '/' between words
    while (at_sym("/") && peek().line == name.line) {
      take();
      Tok more = take();
      n += "/" + more.text;
    }
    if (n.size() > (size_t)INCLUDE_NAME_MAX)
      fail(cur().name, t.line,
           "include name longer than " + std::to_string(INCLUDE_NAME_MAX) + " characters");
    for (char c : n)
      if (!isalnum((unsigned char)c) && c != '-' && c != '/' && c != '_')
        fail(cur().name, t.line, "include name with the character '" + std::string(1, c) + "'");
    // Only a source that is still open is refused. The same include may be used again after it has
    // closed, and its content is then emitted again.
    if (open_files_.count(n)) fail(cur().name, t.line, "include of " + n + " within itself");
    // files_ also holds the main source, so its size is one more than the number of open includes.
    if ((int)files_.size() > kOpenIncludesMax)
      fail(cur().name, t.line, "includes nested deeper than " + std::to_string(kOpenIncludesMax));
    std::string text;
    if (!read_(n, &text)) fail(cur().name, t.line, "cannot read the include " + n);
    // The output holds the name, a blank to end it, the compiled content and a closing $. The
    // content has its own line count from 1, so the outer count goes on unchanged after the $.
    word(t);
    *out_ += n + " ";
    FileCtx f;
    f.name = n;
    f.toks = lex(n, text);
    files_.push_back(&f);
    open_files_.insert(n);
    // Not armed, so an include cannot begin with another include; nested ones stand inside its
    // situations or declaration parts. level is passed on as it is because an include does not
    // count as nesting of situations.
    statements(level, false, decl_only);
    if (peek().kind != S_END) error(peek(), decl_only ? "declaration expected" : "statement expected");
    *out_ += "$";
    open_files_.erase(n);
    files_.pop_back();
  }

  // Emits no bytes; the text waits in the identifier entry until compile writes the lists. The
  // four takes match the tokens that lex makes of a label line. The identifier must already be
  // known, and a later label for the same letter replaces the earlier one.
  void label() {
    take();
    Tok name = take();
    Tok letter = take();
    Tok text = take();
    std::string l = letter.text;
    if (l.size() != 1 || std::string(kTextLetters).find(l[0]) == std::string::npos)
      error(letter, "language letter e, d, f, i, a or p expected");
    auto it = id_by_name_.find(name.text);
    if (it == id_by_name_.end()) error(name, "label of an unknown identifier");
    std::string shown;
    // A leading - is refused because a lone - marks a missing text in the lists.
    if (text.text.empty() || text.text[0] == '-' || !to_display_text(text.text, &shown))
      error(text, "display text must not be empty, begin with '-' or leave the Latin-1 letters");
    ids_[it->second].texts[l[0]] = shown;
  }

  // ---- declarations

  // ID {, ID} : TYPE [of TYPE] {, ID {, ID} : TYPE ...}
  void var_list(DeclKind kind) { id_groups(kind); }

  void symbols() {
    for (;;) {
      Tok t = take();
      declare(t, D_SYMBOL, 'y');
      ident(t);
      expect(TK_RELOP, 5, "'='");
      if (peek().kind != S_NUM || peek().value > 64) error(peek(), "symbol value 0..64 expected");
      intc(take());
      if (!at(TK_COMMA)) return;
      word(take());
    }
  }

  void state_list(int depth) {
    for (;;) {
      Tok t = take();
      declare(t, D_STATE, 's');
      if (depth == 0) {
        states_.insert(t.text);
        if ((int)states_.size() > RULE_STATES_DEFAULT)
          fail(cur().name, t.line, "more than " + std::to_string(RULE_STATES_DEFAULT) + " states");
      }
      ident(t);
      if (at(TK_PARENT, 1)) {
        if (depth + 1 >= PATH_IDS_MAX) error(peek(), "states nest at most four levels");
        word(take());
        state_list(depth + 1);
        expect(TK_PARENT, 2, "']'");
      }
      if (!at(TK_COMMA)) return;
      word(take());
    }
  }

  void pred_func(bool function) {
    for (;;) {
      Tok t = take();
      // The name is declared before its body is read, so a definition may call itself.
      declare(t, function ? D_FUNC : D_PRED, function ? 'f' : 'p');
      ident(t);
      int result = 7;
      if (function) {
        expect(TK_COLON, -1, "':' and the result type");
        result = type_word();
      } else if (at(TK_PARENT, 1)) {
        word(take());
        number("predicate level");
        expect(TK_PARENT, 2, "']'");
      }
      expect(TK_LPAREN, -1, "'('");
      // The parameters hold up to the closing parenthesis; restoring the old set afterwards keeps
      // them out of the next definition.
      std::set<std::string> saved = params_;
      if (at(TK_PARAMCLASS, 1)) {
        word(take());
        params();
      }
      if (function) {
        // A function has optional definitions and then 'result' with its value. Result type 1 is
        // VOID: there the definitions are required and 'result' is refused.
        if (!at(TK_SPECIAL, 3)) defs(false);
        if (result != 1) {
          expect(TK_SPECIAL, 3, "'result' and the function's value");
          expr(false);
        } else if (at(TK_SPECIAL, 3)) {
          error(peek(), "a VOID function has no result");
        }
      } else {
        expr(false);
        if (at(TK_CNTRL, 13)) {
          word(take());
          defs(true);
        }
      }
      params_ = saved;
      expect(TK_RPAREN, -1, "')'");
      if (!at(TK_COMMA)) return;
      word(take());
    }
  }

  int type_word() {
    // A raw type token is accepted in place of a name, and its value then counts as the type in
    // the callers' tests for VOID and arrays too.
    Tok t = take();
    int ty = find_type_name(t.text);
    if (t.kind == S_RAW && t.raw_cls == TK_TYPEC) {
      ty = t.value;
      raw(t);
      return ty;
    }
    if (ty < 0) error(t, "type name expected");
    emit_bytes(t.line, std::string("6") + rule_digit(ty));
    return ty;
  }

  // The groups of a parameter or variable list. kind D_PARAM for parameters.
  void id_groups(DeclKind kind) {
    // Runs over all groups of the list, so two names of one type followed by one of another count
    // as three.
    int count = 0;
    for (;;) {
      std::vector<Tok> names;
      for (;;) {
        Tok t = take();
        check_name(t);
        if (++count > ID_LIST_MAX)
          error(t, "more than " + std::to_string(ID_LIST_MAX) + " names in one list");
        if (kind == D_PARAM) {
          if (params_.size() >= (size_t)FORMAL_PARAM_MAX)
            error(t, "more than " + std::to_string(FORMAL_PARAM_MAX) + " parameters");
          // A parameter gets a number in the global table, but this sets no declaration kind;
          // params_ alone makes it known, so equal names in different definitions share a number.
          add_id(t.text, 'x', 0, D_NONE);
          params_.insert(t.text);
        } else {
          DeclKind d = decl_of(t.text);
          if (d != D_NONE && d != D_VAR && d != D_RANGE && d != D_ARRAY)
            error(t, "'" + t.text + "' is already declared as something else");
          vars_.insert(t.text);
          if ((int)vars_.size() > RULE_VARS_DEFAULT)
            fail(cur().name, t.line, "more than " + std::to_string(RULE_VARS_DEFAULT) + " variables");
          // The declaration kind stays open until the type has been read, because only the type
          // tells a plain variable from an array.
          add_id(t.text, 'v', 0, D_NONE);
        }
        ident(t);
        names.push_back(t);
        if (!at(TK_COMMA)) break;
        word(take());
      }
      expect(TK_COLON, -1, "':' and the type");
      int ty = type_word();
      DeclKind d = kind;
      // Types 24 and 25 are arrays and need an element type after them; range variables and
      // parameters cannot have them.
      if (ty == 24 || ty == 25) {
        if (kind != D_VAR) error(names[0], "arrays are only plain variables");
        expect(TK_STATEMENT, 6, "'of' and the element type");
        type_word();
        d = D_ARRAY;
      }
      if (kind != D_PARAM)
        for (const Tok& n : names) {
          IdEntry& e = ids_[id_by_name_[n.text]];
          if (e.decl != D_NONE && e.decl != d)
            error(n, "'" + n.text + "' is declared again as another kind of variable");
          e.decl = d;
          if (e.kind == 'x') e.kind = 'v';
        }
      if (!at(TK_COMMA)) return;
      word(take());
    }
  }
  void params() { id_groups(D_PARAM); }

  // ---- expressions

  bool at_operator() {
    // 'then' counts as an operator only inside a set relation; elsewhere it has to end the
    // condition of an 'if'.
    const Tok& t = peek();
    return is(t, TK_INTOP, -1) || is(t, TK_BOOLOP, 2) || is(t, TK_BOOLOP, 3) || is(t, TK_RELOP, -1) ||
           is(t, TK_CONCATOP, 1) || is(t, TK_CONCATOP, 3) || (set_relation_ && is(t, TK_STATEMENT, 2));
  }

  // set_relation: the expression of a set relation, where 'then' joins operands
  // (also inside its parentheses, as the program reads it)
  void expr(bool set_relation) {
    // The member flag, not the argument, reaches nested calls: factor calls expr(false) for a
    // parenthesis and at_operator still sees the flag there.
    if (set_relation) {
      set_relation_ = true;
      expr(false);
      set_relation_ = false;
      return;
    }
    // Operands and operators are checked as a flat chain. Precedence and types play no part, and
    // the tokens are emitted in source order.
    for (;;) {
      factor();
      if (at(TK_PARENT, 1)) {
        word(take());
        type_word();
        expect(TK_PARENT, 2, "']' after the type");
      }
      if (!at_operator()) return;
      word(take());
    }
  }

  void factor() {
    // Up to three prefixes, each at most once and in this order. The last one sets second, which
    // rules out the TK_SPECIAL operand below.
    if (at(TK_INTOP, 2)) word(take());
    if (at(TK_BOOLOP, 1)) word(take());
    bool second = false;
    if (at(TK_SPECIAL, 2)) {
      word(take());
      second = true;
    }
    Tok t = take();
    switch (t.kind) {
      case S_NUM: intc(t); return;
      case S_CALL: emit_bytes(t.line, std::string("7") + rule_digit(t.value)); return;
      case S_CARD: emit_bytes(t.line, std::string("8") + rule_digit(t.value)); return;
      case S_RANK: emit_bytes(t.line, std::string("9") + rule_digit(t.value)); return;
      case S_RAW: raw(t); return;
      case S_END:
      case S_TEXT: error(t, "operand expected");
      default: break;
    }
    int ty = find_type_name(t.text);
    if (ty >= 0 && t.kind == S_WORD) {
      emit_bytes(t.line, std::string("6") + rule_digit(ty));
      return;
    }
    word_token w;
    if (find_word(t.text, &w)) {
      switch (w.cls) {
        case TK_LPAREN:
          word(t);
          expr(false);
          expect(TK_RPAREN, -1, "')'");
          return;
        case TK_SPECIAL:
          if (w.value != 1 || second) error(t, "operand expected");
          word(t);
          return;
        case TK_RELOP: case TK_BOOLC: case TK_TRUMPC: case TK_PLAYERC: case TK_TEAMC:
        case TK_SCORING: case TK_BIDKIND: case TK_TRICKKIND:
          word(t);
          return;
        // These four words are followed by an identifier that need not be declared; add_id enters
        // it with kind x if it is new.
        case TK_RESVAR: {
          if (w.value < 1 || w.value > 4) error(t, "operand expected");
          word(t);
          Tok id = take();
          check_name(id);
          add_id(id.text, 'x', 0, D_NONE);
          ident(id);
          return;
        }
        case TK_EXISTOP: {
          word(t);
          range_var(take());
          if (at(TK_COMMA)) {
            word(take());
            range_var(take());
          }
          value_set();
          expect(TK_LPAREN, -1, "'(' and the condition");
          expr(false);
          expect(TK_RPAREN, -1, "')'");
          return;
        }
        default: error(t, "operand expected");
      }
    }
    identifier_factor(t);
  }

  void range_var(const Tok& t) {
    check_name(t);
    if (decl_of(t.text) != D_RANGE) error(t, "range variable expected");
    ident(t);
  }

  // The declaration decides what may follow a name: an array requires an index, states and
  // conventions may go on as a path, and built-ins, predicates and functions may take arguments.
  // There is no second pass, so a later declaration does not help.
  void identifier_factor(const Tok& t) {
    check_name(t);
    switch (decl_of(t.text)) {
      case D_VAR: case D_RANGE: case D_PARAM: case D_SYMBOL:
        ident(t);
        return;
      case D_ARRAY:
        ident(t);
        expect(TK_PARENT, 3, "'{' and the index");
        expr(false);
        expect(TK_PARENT, 4, "'}'");
        return;
      case D_STATE: case D_CONV:
        path(t);
        return;
      case D_BUILTIN:
        ident(t);
        builtin_args();
        return;
      case D_PRED: case D_FUNC:
        ident(t);
        if (at(TK_LPAREN)) {
          word(take());
          arg_table(ARG_TABLE_MAX);
          expect(TK_RPAREN, -1, "')'");
        }
        return;
      default:
        error(t, "'" + t.text + "' is not declared");
    }
  }

  void builtin_args() {
    if (!at(TK_LPAREN)) return;
    word(take());
    if (!at(TK_RPAREN)) arg_table(BUILTIN_ARGS_MAX);
    expect(TK_RPAREN, -1, "')'");
  }

  // ID {. ID}: a state or convention path of at most four names.
  void path(const Tok& first) {
    // The first name fixes the kind, so states and conventions cannot mix in one path.
    DeclKind kind = decl_of(first.text);
    ident(first);
    int n = 1;
    while (at(TK_CONCATOP, 2)) {
      word(take());
      Tok t = take();
      check_name(t);
      if (decl_of(t.text) != kind) error(t, "name of the same kind expected in the path");
      if (++n > PATH_IDS_MAX) error(t, "paths hold at most four names");
      ident(t);
    }
  }

  // A list of expressions, or rows [ ... ] joined by & . | -> =>.
  void arg_table(int max) {
    // Counts across rows: two rows of three expressions make six arguments. The first token alone
    // decides whether there are rows, and then each row needs its brackets.
    int count = 0;
    bool rows = at(TK_PARENT, 1);
    for (;;) {
      if (rows) expect(TK_PARENT, 1, "'['");
      for (;;) {
        if (++count > max) error(peek(), "more than " + std::to_string(max) + " arguments");
        expr(false);
        if (!at(TK_COMMA)) break;
        word(take());
      }
      if (!rows) return;
      expect(TK_PARENT, 2, "']'");
      if (!at(TK_CONCATOP) && !at(TK_CONSEQ)) return;
      word(take());
    }
  }

  // RELOP factor {(RELOP|INTOP) factor}: at most eight modifiers.
  void value_set() {
    // Without a comparison there is no set, which is allowed. After the first pair an arithmetic
    // sign may also continue it, so a comparison followed by one such sign and operand counts as
    // two modifiers.
    if (!at(TK_RELOP)) return;
    int n = 0;
    while (at(TK_RELOP) || (n > 0 && at(TK_INTOP))) {
      if (++n > MENGE_MODIF_MAX)
        error(peek(), "more than " + std::to_string(MENGE_MODIF_MAX) + " set modifiers");
      word(take());
      factor();
    }
  }

  // ---- definitions

  void defs(bool colon) {
    if (colon) expect(TK_COLON, -1, "':'");
    for (;;) {
      definition();
      if (!at(TK_COMMA)) return;
      word(take());
    }
  }

  // The forms with an opening word of their own are tested first: set relation, definitions under
  // a range variable, and 'if'. What remains is a name after optional prefixes, and its
  // declaration selects the form.
  void definition() {
    if (at(TK_STATEMENT, 7)) {
      word(take());
      number("relation number");
      if (peek().kind == S_WORD && !at(TK_LPAREN)) {
        Tok id = take();
        check_name(id);
        add_id(id.text, 'x', 0, D_NONE);
        ident(id);
      }
      expect(TK_LPAREN, -1, "'('");
      expr(true);
      expect(TK_RPAREN, -1, "')'");
      return;
    }
    if (at(TK_STATEMENT, 5)) {
      word(take());
      range_var(take());
      value_set();
      expect(TK_LPAREN, -1, "'('");
      defs(false);
      expect(TK_RPAREN, -1, "')'");
      return;
    }
    if (at(TK_STATEMENT, 1)) {
      word(take());
      expr(false);
      expect(TK_STATEMENT, 2, "'then'");
      defs(false);
      if (at(TK_STATEMENT, 3)) {
        word(take());
        defs(false);
      }
      expect(TK_STATEMENT, 4, "'fi'");
      return;
    }
    // The prefixes are emitted at once and only remembered here until the name is known: a
    // predicate requires the first, and an assignment refuses the second.
    bool conseq = false, negated = false;
    if (at(TK_CONSEQ)) {
      word(take());
      conseq = true;
    }
    if (at(TK_SPECIAL, 2)) word(take());
    if (at(TK_BOOLOP, 1)) {
      word(take());
      negated = true;
    }
    Tok t = take();
    check_name(t);
    switch (decl_of(t.text)) {
      case D_VAR: case D_ARRAY:
        if (negated) error(t, "'not' before an assignment");
        ident(t);
        if (decl_of(t.text) == D_ARRAY) {
          expect(TK_PARENT, 3, "'{' and the index");
          expr(false);
          expect(TK_PARENT, 4, "'}'");
        }
        expect(TK_ASSIGN, -1, "'<-'");
        expr(false);
        return;
      // error throws, so control does not run on into the next case.
      case D_RANGE: error(t, "a range variable cannot be assigned");
      case D_STATE: path(t); return;
      case D_BUILTIN: ident(t); builtin_args(); return;
      case D_PRED:
        if (!conseq) error(t, "a predicate runs as a statement only after '->' or '=>'");
        [[fallthrough]];
      case D_FUNC:
        ident(t);
        if (at(TK_LPAREN)) {
          word(take());
          arg_table(ARG_TABLE_MAX);
          expect(TK_RPAREN, -1, "')'");
        }
        return;
      // Parameters, symbols and conventions end up here as well, so a parameter cannot be
      // assigned.
      default: error(t, "'" + t.text + "' cannot stand as a statement");
    }
  }

  // ---- bid statements

  void bid() {
    // After the number, an optional name and the condition, the remaining parts are tested one by
    // one in a fixed order, and each may be missing. A part out of order is left unread for
    // statements to reject.
    Tok t = take();
    word(t);
    if (at(TK_RESVAR, 5) || at(TK_RESVAR, 6)) word(take());
    number("B-number");
    if (peek().kind == S_WORD && !at(TK_COLON)) {
      Tok id = take();
      check_name(id);
      add_id(id.text, 'x', 0, D_NONE);
      ident(id);
    }
    expect(TK_COLON, -1, "':'");
    expr(false);
    if (at(TK_CONSEQ, 2)) {
      word(take());
      if (!at(TK_BIDKIND)) error(peek(), "'natural', 'artificial' or 'alerted' expected");
      word(take());
      if (at(TK_INTOP, 1)) {
        word(take());
        expect(TK_BIDKIND, 1, "'alerted'");
      }
    }
    if (at(TK_CONSEQ, 1)) {
      word(take());
      Tok v = take();
      check_name(v);
      DeclKind d = decl_of(v.text);
      if (d != D_VAR && d != D_RANGE) error(v, "target variable expected");
      ident(v);
    }
    if (at(TK_CNTRL, 10)) {
      word(take());
      for (;;) {
        range_var(take());
        value_set();
        if (!at(TK_COMMA)) break;
        word(take());
      }
    }
    if (at(TK_CNTRL, 11)) {
      Tok h = take();
      word(h);
      // The mark stands before the colon and is patched behind the condition, so the hand
      // condition can be passed over without reading it.
      size_t m = mark(h.line);
      // the program caches hand conditions by the line of this word
      if (!cur().hand_lines.insert(h.line).second)
        fail(cur().name, h.line, "second hand condition on one line");
      expect(TK_COLON, -1, "':'");
      expr(false);
      patch(m);
    }
    if (at(TK_CNTRL, 12)) {
      word(take());
      options_part(false);
    }
    if (at(TK_CNTRL, 13)) {
      Tok d = take();
      word(d);
      size_t m = mark(d.line);
      defs(true);
      patch(m);
    }
    if (at(TK_HELP)) word(take());
  }

  // Calls itself for the branches of an 'if', where nested only drops the leading colon. A
  // semicolon after 'fi' allows another 'if'; then come option words and at most one closing
  // expression, all of them optional.
  void options_part(bool nested) {
    if (!nested) expect(TK_COLON, -1, "':'");
    while (at(TK_STATEMENT, 1)) {
      word(take());
      expr(false);
      expect(TK_STATEMENT, 2, "'then'");
      options_part(true);
      if (at(TK_STATEMENT, 3)) {
        word(take());
        options_part(true);
      }
      expect(TK_STATEMENT, 4, "'fi'");
      if (!at(TK_SEMI)) break;
      word(take());
    }
    // At most five option words. Values below 9 and the value 15 are other words of this class; 16
    // takes two expressions with a colon between them.
    for (int n = 0; n < 5 && at(TK_RESVAR); n++) {
      Tok r = take();
      word_token w;
      find_word(r.text, &w);
      if (w.value < 9 || w.value == 15) error(r, "option word expected");
      word(r);
      if (w.value == 16) {
        expr(false);
        expect(TK_COLON, -1, "':' and the second call");
        expr(false);
      }
    }
    // A token that begins a new statement or closes the surrounding one means that there is no
    // closing expression. 'else' and 'fi' belong to TK_STATEMENT, so nested parts end here too.
    const Tok& p = peek();
    if (p.kind == S_END || is(p, TK_CNTRL, -1) || is(p, TK_STATEMENT, -1) || is(p, TK_HELP, -1) ||
        p.text == "end" || p.text == "include" || p.text == "label")
      return;
    expr(false);
  }
};

}  // namespace

// error is set only on failure. Exceptions of other types, such as bad_alloc, pass through to the
// caller.
bool compile_rules(const source_reader& read, rule_output* out, std::string* error) {
  try {
    Compiler c(read);
    c.compile(out);
    return true;
  } catch (const CompileError& e) {
    *error = e.message;
    return false;
  }
}

// The reader holds its own copy of dir. A file that cannot be opened gives false with text
// unchanged, which is how a missing conventions source is noticed. Binary mode leaves line ends as
// they are, so lex gets to see a carriage return.
source_reader folder_reader(const std::string& dir) {
  return [dir](const std::string& name, std::string* text) {
    std::ifstream in(dir + "/" + name + ".rul", std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
  };
}

// Writes nine files under temporary names and renames them only when all are complete, so a failed
// write leaves the existing rule files untouched.
bool write_rule_files(const rule_output& out, const std::string& dir, std::string* error) {
  std::vector<std::pair<std::string, const std::string*>> files = {
      {"bas.idx", &out.idx}, {"bas.rl", &out.rl}, {"bico.rl", &out.bico}};
  for (int l = 0; l < 6; l++) files.push_back({std::string("bas.id") + kTextLetters[l], &out.texts[l]});
  // Passing ec keeps the call from throwing; a folder that could not be made shows when fopen
  // fails.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (auto& f : files) {
    std::string tmp = dir + "/" + f.first + ".tmp";
    FILE* fp = fopen(tmp.c_str(), "wb");
    bool ok = fp && fwrite(f.second->data(), 1, f.second->size(), fp) == f.second->size();
    // Buffered bytes may be written out only at fclose, so its result counts as part of the write.
    if (fp && fclose(fp) != 0) ok = false;
    if (!ok) {
      remove(tmp.c_str());
      *error = "cannot write " + tmp;
      return false;
    }
  }
  for (auto& f : files) {
    std::string tmp = dir + "/" + f.first + ".tmp";
    if (rename(tmp.c_str(), (dir + "/" + f.first).c_str()) != 0) {
      *error = "cannot rename " + tmp;
      return false;
    }
  }
  return true;
}
