/*
 * Turns words of the rule notation into class and value pairs, and such pairs into the bytes of
 * the compiled text. find_word looks a spelling up in kWords, and token_bytes hands a pair to the
 * encoder. find_class_name and find_type_name search shared tables for raw class names and type
 * words. Each search returns its first exact match. Nothing is kept between calls, so the
 * functions can be used in any order.
 */
#include "tools/rulec/rule_words.h"

namespace {

// One spelling and the token it yields. The value means something only together with cls: "clubs"
// and "false" both carry 0. Values may have gaps, as TK_RESVAR goes from 14 to 16.
struct word_row {
  const char* word;
  char cls;
  int value;
};

// Words of the notation; see README.md for what each one means.
const word_row kWords[] = {
    // statements
    {"sit", TK_CNTRL, 1}, {"end", TK_CNTRL, 2}, {"var", TK_CNTRL, 3}, {"range", TK_CNTRL, 4},
    {"state", TK_CNTRL, 5}, {"symbol", TK_CNTRL, 6}, {"predicate", TK_CNTRL, 7},
    {"function", TK_CNTRL, 8}, {"bid", TK_CNTRL, 9}, {"over", TK_CNTRL, 10},
    {"hand", TK_CNTRL, 11}, {"options", TK_CNTRL, 12}, {"with", TK_CNTRL, 13}, {"do", TK_CNTRL, 17},
    {"protocol", TK_CNTRL, 18}, {"declare", TK_CNTRL, 19}, {"repeat", TK_CNTRL, 21},
    {"until", TK_CNTRL, 22}, {"include", TK_CNTRL, 31},
    {"if", TK_STATEMENT, 1}, {"then", TK_STATEMENT, 2}, {"else", TK_STATEMENT, 3},
    {"fi", TK_STATEMENT, 4}, {"for", TK_STATEMENT, 5}, {"of", TK_STATEMENT, 6},
    {"relation", TK_STATEMENT, 7},
    // brackets and separators
    {"[", TK_PARENT, 1}, {"]", TK_PARENT, 2}, {"{", TK_PARENT, 3}, {"}", TK_PARENT, 4},
    {"(", TK_LPAREN, 0}, {")", TK_RPAREN, 0}, {",", TK_COMMA, 0}, {":", TK_COLON, 0},
    {";", TK_SEMI, 0}, {"<-", TK_ASSIGN, 0}, {"!", TK_HELP, 0},
    // operators
    {"+", TK_INTOP, 1}, {"-", TK_INTOP, 2}, {"*", TK_INTOP, 3}, {"/", TK_INTOP, 4},
    {"not", TK_BOOLOP, 1}, {"and", TK_BOOLOP, 2}, {"or", TK_BOOLOP, 3},
    {"=", TK_RELOP, 5}, {">", TK_RELOP, 6}, {"<", TK_RELOP, 7}, {">=", TK_RELOP, 8},
    {"<=", TK_RELOP, 9}, {"<>", TK_RELOP, 10}, {"in", TK_RELOP, 11},
    {"&", TK_CONCATOP, 1}, {".", TK_CONCATOP, 2}, {"|", TK_CONCATOP, 3},
    {"none", TK_EXISTOP, 1}, {"some", TK_EXISTOP, 2}, {"pair", TK_EXISTOP, 3},
    {"all", TK_EXISTOP, 4}, {"->", TK_CONSEQ, 1}, {"=>", TK_CONSEQ, 2},
    {"params", TK_PARAMCLASS, 1}, {"ten", TK_SPECIAL, 1}, {"second", TK_SPECIAL, 2},
    {"result", TK_SPECIAL, 3},
    // constants
    {"false", TK_BOOLC, 0}, {"true", TK_BOOLC, 1}, {"clubs", TK_TRUMPC, 0},
    {"diamonds", TK_TRUMPC, 1}, {"hearts", TK_TRUMPC, 2}, {"spades", TK_TRUMPC, 3},
    {"notrump", TK_TRUMPC, 4}, {"self", TK_PLAYERC, 0}, {"lho", TK_PLAYERC, 1},
    {"partner", TK_PLAYERC, 2}, {"rho", TK_PLAYERC, 3}, {"we", TK_TEAMC, 1},
    {"they", TK_TEAMC, 2}, {"rubber", TK_SCORING, 1}, {"scoring-2", TK_SCORING, 2},
    {"matchpoints", TK_SCORING, 3}, {"imps", TK_SCORING, 4}, {"alerted", TK_BIDKIND, 1},
    {"natural", TK_BIDKIND, 2}, {"artificial", TK_BIDKIND, 4}, {"play", TK_TRICKKIND, 1},
    {"defense", TK_TRICKKIND, 2}, {"top", TK_TRICKKIND, 3}, {"as-trump", TK_TRICKKIND, 4},
    {"possible", TK_TRICKKIND, 5}, {"certain", TK_TRICKKIND, 6},
    // reserved words
    {"rho-answer", TK_RESVAR, 1}, {"partner-answer", TK_RESVAR, 2}, {"lho-answer", TK_RESVAR, 3},
    {"own-answer", TK_RESVAR, 4}, {"exempt", TK_RESVAR, 5}, {"exempt-2", TK_RESVAR, 6},
    {"sel-0", TK_RESVAR, 7}, {"sel-8", TK_RESVAR, 8}, {"flag-02", TK_RESVAR, 9},
    {"flag-04", TK_RESVAR, 10}, {"flag-10", TK_RESVAR, 11}, {"flag-20", TK_RESVAR, 12},
    {"flag-40", TK_RESVAR, 13}, {"flag-80", TK_RESVAR, 14}, {"flag-100", TK_RESVAR, 16},
    {"flag-200", TK_RESVAR, 17},
};

}  // namespace

// The comparison is exact and case-sensitive, so the caller must pass a whole symbol: "<=" gives
// TK_RELOP with 9, while "<" gives 7. On false, out is left untouched.
bool find_word(const std::string& word, word_token* out) {
  for (const word_row& r : kWords)
    if (word == r.word) {
      *out = {r.cls, r.value};
      return true;
    }
  return false;
}

char find_class_name(const std::string& name) {
  // Entries may lack a name; testing for that first keeps a null pointer out of the string
  // comparison.
  for (const token_class_name& c : kTokenClassNames)
    if (c.name && name == c.name) return c.cls;
  return 0;
}

std::string token_bytes(word_token t) {
  char bytes[2];
  // The encoder's return value becomes the string's length, so the two-byte buffer needs no
  // terminator and a length of 0 gives the empty string.
  return std::string(bytes, encode_fixed_token(t.cls, t.value, bytes));
}

int find_type_name(const std::string& word) {
  for (int i = 0; i < RULE_TYPE_COUNT; i++)
    if (kRuleTypeNames[i] && word == kRuleTypeNames[i]) return i;
  // A miss is -1 because 0 is itself a valid index into kRuleTypeNames.
  return -1;
}
