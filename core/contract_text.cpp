// The contract and its result as text: the short forms of logs, deal files
// and the score table, and the sentences of the table's info line.
#include <cstdarg>
#include <cstdio>

#include "core/auction.h"
#include "core/letters.h"
#include "core/texts.h"
#include "core/tricks.h"

namespace {

// Appends to a caller's fixed buffer. The count in used leaves out the closing zero and stays
// below size, so text that does not fit is cut off at the end.
struct TextBuilder {
  char* buffer;
  size_t size;
  size_t used;

  void add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (used + 1 >= size) return;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer + used, size - used, format, args);
    va_end(args);
    // vsnprintf answers the length it wanted, not what it wrote: with 10 bytes left and 15 wanted,
    // used grows by 9 and stays on the closing zero.
    if (n > 0) used += (size_t)n < size - used ? (size_t)n : size - used - 1;
  }
  void add_char(char c) { add("%c", c); }
  void add_text(const char* text) { add("%s", text ? text : ""); }
};

const char BREAK = 10;   // line break of the formatted-text renderer
const char HOLDER = 12;  // placeholder before the doubled word

// A positive number needs %+d for its sign, a negative one brings its own: 2 gives "+2", -1 gives
// "-1".
void add_result(TextBuilder& out, int over) {
  if (over < -13 || over > 13)
    out.add(" ?");
  else if (over == 0)
    out.add(" =");
  else
    out.add(over > 0 ? "%+d" : "%d", over);
}

void add_sentence(TextBuilder& out, int style, const ContractResult& c, int over) {
  int language = get_language();
  bool italian = language == LANG_ITALIAN;
  bool undoubled = c.double_state == 1;
  out.add_text(get_seat_name(c.declarer));
  if (over >= 0) {
    out.add_char(style == 6 ? BREAK : ' ');
    out.add_text(get_fixed_text(67));
    // Italian breaks the line here only for a doubled or redoubled contract; the other cases get a
    // blank.
    out.add_char(italian && !undoubled ? BREAK : ' ');
    out.add_char(HOLDER);
    out.add_text(get_doubled_word(c.double_state));
    out.add_char(BREAK);
    if (!undoubled) out.add_char(' ');
    // Three wordings: exactly made, one over with text 65 in place of a figure, and two or more
    // with the figure itself.
    if (over == 0)
      out.add_text(get_fixed_text(68));
    else if (over == 1) {
      out.add_text(get_fixed_text(69));
      out.add(" %s ", get_fixed_text(65));
      out.add_text(get_fixed_text(70));
    } else {
      out.add_text(get_fixed_text(69));
      out.add(" %d ", over);
      out.add_text(get_fixed_text(72));
    }
    out.add_char('.');
    return;
  }
  int down = -over;
  out.add_char(' ');
  out.add_text(get_fixed_text(73));
  out.add_char(italian || style == 6 ? BREAK : ' ');
  // French joins the number to a preposition, which is shortened before "une", so it cannot share
  // the pattern of the other languages.
  if (language == LANG_FRENCH) {
    if (down == 1)
      out.add("d'une ");
    else if (down == 2)
      out.add("de deux ");
    else
      out.add("de %d ", down);
  } else if (down == 1) {
    out.add_text(get_fixed_text(66));
    out.add(" %s ", get_fixed_text(74));
  } else {
    out.add("%d %s ", down, get_fixed_text(76));
  }
  // Italian has already broken the line after text 73; undoubled, it gets no second break.
  if (!(italian && undoubled)) out.add_char(BREAK);
  out.add_text(get_fixed_text(78));
  out.add_char(' ');
  out.add_char(HOLDER);
  out.add_text(get_doubled_word(c.double_state));
}

}  // namespace

// The answer lies in a static buffer that the next call overwrites, so copy it to keep it. A null
// result takes the contract and tricks of the current game.
const char* format_contract_text(int style, const ContractResult* result) {
  static char buffer[256];
  TextBuilder out{buffer, sizeof buffer, 0};
  buffer[0] = 0;
  ContractResult c;
  if (result) {
    c = *result;
  } else {
    c.declarer = get_declarer();
    c.strain = get_contract_strain();
    c.level = get_contract_level();
    c.double_state = get_double_state();
    c.tricks = c.declarer == NONE ? 0 : count_declarer_tricks();
  }
  // Without a declarer there is no level or result to work with, so a fixed text chosen by style
  // is the whole answer.
  if (c.declarer < NORTH || c.declarer > WEST) {
    out.add_text(get_fixed_text(style == 5 ? 62 : (style == 1 || style == 2) ? 61 : 60));
    return buffer;
  }
  // Level 4 needs 10 tricks: 11 taken give 1, 9 taken give -1.
  int over = c.tricks - (c.level + 6);
  int call = make_call(c.level, c.strain);
  switch (style) {
    case 1:
    case 2:
      out.add("%s %s %s ", get_call_text(call, 'p'), get_double_mark(c.double_state),
              get_seat_name_padded(c.declarer));
      if (style == 2) add_result(out, over);
      break;
    case 5:
      out.add("%c %s %s ", lang_seat_letter(c.declarer), get_call_text(call, 'f'),
              c.double_state == 4 ? "xx" : c.double_state == 2 ? "x" : "");
      add_result(out, over);
      break;
    default:
      add_sentence(out, style, c, over);
      break;
  }
  return buffer;
}
