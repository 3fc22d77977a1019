#include "tools/rulec/rule_words.h"

#include <cstring>

namespace {

struct word_row {
  const char* word;
  char cls;
  int value;
};

// Words of the notation; see README.md for what each one means.
const word_row kWords[] = {
    // statements
    {"sit", W_CNTRL, 1}, {"end", W_CNTRL, 2}, {"var", W_CNTRL, 3}, {"range", W_CNTRL, 4},
    {"state", W_CNTRL, 5}, {"symbol", W_CNTRL, 6}, {"predicate", W_CNTRL, 7},
    {"function", W_CNTRL, 8}, {"bid", W_CNTRL, 9}, {"over", W_CNTRL, 10},
    {"hand", W_CNTRL, 11}, {"options", W_CNTRL, 12}, {"with", W_CNTRL, 13}, {"do", W_CNTRL, 17},
    {"protocol", W_CNTRL, 18}, {"declare", W_CNTRL, 19}, {"repeat", W_CNTRL, 21},
    {"until", W_CNTRL, 22}, {"include", W_CNTRL, 31},
    {"if", W_STATEMENT, 1}, {"then", W_STATEMENT, 2}, {"else", W_STATEMENT, 3},
    {"fi", W_STATEMENT, 4}, {"for", W_STATEMENT, 5}, {"of", W_STATEMENT, 6},
    {"relation", W_STATEMENT, 7},
    // brackets and separators
    {"[", W_PARENT, 1}, {"]", W_PARENT, 2}, {"{", W_PARENT, 3}, {"}", W_PARENT, 4},
    {"(", W_LPAREN, 0}, {")", W_RPAREN, 0}, {",", W_COMMA, 0}, {":", W_COLON, 0},
    {";", W_SEMI, 0}, {"<-", W_ASSIGN, 0}, {"!", W_HELP, 0},
    // operators
    {"+", W_INTOP, 1}, {"-", W_INTOP, 2}, {"*", W_INTOP, 3}, {"/", W_INTOP, 4},
    {"not", W_BOOLOP, 1}, {"and", W_BOOLOP, 2}, {"or", W_BOOLOP, 3},
    {"=", W_RELOP, 5}, {">", W_RELOP, 6}, {"<", W_RELOP, 7}, {">=", W_RELOP, 8},
    {"<=", W_RELOP, 9}, {"<>", W_RELOP, 10}, {"in", W_RELOP, 11},
    {"&", W_CONCATOP, 1}, {".", W_CONCATOP, 2}, {"|", W_CONCATOP, 3},
    {"none", W_EXISTOP, 1}, {"some", W_EXISTOP, 2}, {"pair", W_EXISTOP, 3},
    {"all", W_EXISTOP, 4}, {"->", W_CONSEQ, 1}, {"=>", W_CONSEQ, 2},
    {"params", W_PARAMCLASS, 1}, {"ten", W_SPECIAL, 1}, {"second", W_SPECIAL, 2},
    {"result", W_SPECIAL, 3},
    // constants
    {"false", W_BOOLC, 0}, {"true", W_BOOLC, 1}, {"clubs", W_TRUMPC, 0},
    {"diamonds", W_TRUMPC, 1}, {"hearts", W_TRUMPC, 2}, {"spades", W_TRUMPC, 3},
    {"notrump", W_TRUMPC, 4}, {"self", W_PLAYERC, 0}, {"lho", W_PLAYERC, 1},
    {"partner", W_PLAYERC, 2}, {"rho", W_PLAYERC, 3}, {"we", W_TEAMC, 1},
    {"they", W_TEAMC, 2}, {"rubber", W_SCORING, 1}, {"scoring-2", W_SCORING, 2},
    {"matchpoints", W_SCORING, 3}, {"imps", W_SCORING, 4}, {"alerted", W_BIDKIND, 1},
    {"natural", W_BIDKIND, 2}, {"artificial", W_BIDKIND, 4}, {"play", W_TRICKKIND, 1},
    {"defense", W_TRICKKIND, 2}, {"top", W_TRICKKIND, 3}, {"as-trump", W_TRICKKIND, 4},
    {"possible", W_TRICKKIND, 5}, {"certain", W_TRICKKIND, 6},
    // reserved words
    {"rho-answer", W_RESVAR, 1}, {"partner-answer", W_RESVAR, 2}, {"lho-answer", W_RESVAR, 3},
    {"own-answer", W_RESVAR, 4}, {"exempt", W_RESVAR, 5}, {"exempt-2", W_RESVAR, 6},
    {"sel-0", W_RESVAR, 7}, {"sel-8", W_RESVAR, 8}, {"flag-02", W_RESVAR, 9},
    {"flag-04", W_RESVAR, 10}, {"flag-10", W_RESVAR, 11}, {"flag-20", W_RESVAR, 12},
    {"flag-40", W_RESVAR, 13}, {"flag-80", W_RESVAR, 14}, {"flag-100", W_RESVAR, 16},
    {"flag-200", W_RESVAR, 17},
};

const char* const kTypeNames[30] = {
    "UNKNOWN", "VOID", "BID", "BIDNAME", "BIDPOSITION", "BIDROUND", "BIDKIND", "BOOL",
    "MAJOR", "MINOR", "SUIT", "TRUMP", "INT", "DISTRIB", "LENGTH", "LEVEL", "TRICKS",
    "POINT", "CARD", "VALUE", "PLAYER", "TEAM", nullptr, "SCORING", "SUIT_VECTOR",
    "PLAYER_VECTOR", nullptr, "SYMBOL", "RELFACT", "TYPE"};

// The scanner's one-letter table ('A'..'Z') and two-letter table ('@' + ' '..'j').
const word_token kTable1[26] = {
    {W_CNTRL, 1}, {W_CNTRL, 2}, {W_CNTRL, 9}, {W_CNTRL, 10}, {W_CNTRL, 11}, {W_CNTRL, 13},
    {W_INTOP, 1}, {W_INTOP, 2}, {W_INTOP, 3}, {W_INTOP, 4}, {W_BOOLOP, 1}, {W_BOOLOP, 2},
    {W_BOOLOP, 3}, {W_RELOP, 5}, {W_RELOP, 6}, {W_RELOP, 7}, {W_RELOP, 8}, {W_RELOP, 9},
    {W_RELOP, 10}, {W_RELOP, 11}, {W_PARENT, 1}, {W_PARENT, 2}, {W_CONCATOP, 1},
    {W_CONCATOP, 2}, {W_CONSEQ, 1}, {W_CONSEQ, 2}};
const word_token kTable2[75] = {
    {W_CNTRL, 3}, {W_CNTRL, 4}, {W_CNTRL, 6}, {W_CNTRL, 5}, {W_CNTRL, 7}, {W_CNTRL, 8},
    {W_CNTRL, 12}, {W_CNTRL, 15}, {W_CNTRL, 17}, {W_CNTRL, 18}, {W_CNTRL, 19},
    {W_CNTRL, 20}, {W_CNTRL, 21}, {W_CNTRL, 22}, {W_CNTRL, 31}, {W_STATEMENT, 1},
    {W_STATEMENT, 2}, {W_STATEMENT, 3}, {W_STATEMENT, 4}, {W_STATEMENT, 5},
    {W_STATEMENT, 6}, {W_STATEMENT, 7}, {W_PARENT, 3}, {W_PARENT, 4}, {W_EXISTOP, 1},
    {W_EXISTOP, 2}, {W_EXISTOP, 3}, {W_EXISTOP, 4}, {W_PARAMCLASS, 1}, {W_CONCATOP, 3},
    {W_SPECIAL, 1}, {W_SPECIAL, 2}, {W_SPECIAL, 3}, {W_BOOLC, 0}, {W_BOOLC, 1},
    {W_TRUMPC, 3}, {W_TRUMPC, 2}, {W_TRUMPC, 1}, {W_TRUMPC, 0}, {W_TRUMPC, 4},
    {W_PLAYERC, 0}, {W_PLAYERC, 1}, {W_PLAYERC, 2}, {W_PLAYERC, 3}, {W_TEAMC, 1},
    {W_TEAMC, 2}, {W_RESVAR, 1}, {W_RESVAR, 2}, {W_RESVAR, 3}, {W_RESVAR, 4},
    {W_RESVAR, 9}, {W_RESVAR, 10}, {W_RESVAR, 7}, {W_RESVAR, 8}, {W_RESVAR, 11},
    {W_RESVAR, 12}, {W_RESVAR, 13}, {W_RESVAR, 14}, {W_RESVAR, 16}, {W_RESVAR, 17},
    {W_RESVAR, 5}, {W_RESVAR, 6}, {W_BIDKIND, 1}, {W_BIDKIND, 2}, {W_BIDKIND, 4},
    {W_SCORING, 1}, {W_SCORING, 2}, {W_SCORING, 3}, {W_SCORING, 4}, {W_TRICKKIND, 1},
    {W_TRICKKIND, 2}, {W_TRICKKIND, 3}, {W_TRICKKIND, 4}, {W_TRICKKIND, 5},
    {W_TRICKKIND, 6}};

const struct {
  const char* name;
  char cls;
} kClassNames[] = {
    {"HELP", W_HELP},       {"COMMA", W_COMMA},         {"ASSIGN", W_ASSIGN},
    {"LPAREN", W_LPAREN},   {"RPAREN", W_RPAREN},       {"SEMI", W_SEMI},
    {"COLON", W_COLON},     {"INTC", W_INTC},           {"RELFACT", W_RELFACT},
    {"TYPEC", W_TYPEC},     {"BIDC", W_BIDC},           {"CARDC", W_CARDC},
    {"VALUEC", W_VALUEC},   {"CNTRL", W_CNTRL},         {"STATEMENT", W_STATEMENT},
    {"PARENT", W_PARENT},   {"INTOP", W_INTOP},         {"BOOLOP", W_BOOLOP},
    {"RELOP", W_RELOP},     {"CONCATOP", W_CONCATOP},   {"EXISTOP", W_EXISTOP},
    {"CONSEQ", W_CONSEQ},   {"PARAMCLASS", W_PARAMCLASS}, {"SPECIAL", W_SPECIAL},
    {"BOOLC", W_BOOLC},     {"TRUMPC", W_TRUMPC},       {"PLAYERC", W_PLAYERC},
    {"TEAMC", W_TEAMC},     {"SCORING", W_SCORING},     {"RESVAR", W_RESVAR},
    {"BIDKIND", W_BIDKIND}, {"TRICKKIND", W_TRICKKIND}};

}  // namespace

bool find_word(const std::string& word, word_token* out) {
  for (const word_row& r : kWords)
    if (word == r.word) {
      *out = {r.cls, r.value};
      return true;
    }
  return false;
}

char find_class_name(const std::string& name) {
  for (auto& c : kClassNames)
    if (name == c.name) return c.cls;
  return 0;
}

std::string token_bytes(word_token t) {
  switch (t.cls) {
    case W_HELP: case W_COMMA: case W_ASSIGN: case W_LPAREN: case W_RPAREN: case W_SEMI:
    case W_COLON:
      return std::string(1, t.cls);
    default:
      break;
  }
  for (int i = 0; i < 26; i++)
    if (kTable1[i].cls == t.cls && kTable1[i].value == t.value) return std::string(1, (char)('A' + i));
  for (int i = 0; i < 75; i++)
    if (kTable2[i].cls == t.cls && kTable2[i].value == t.value)
      return std::string("@") + (char)(' ' + i);
  return std::string();
}

int find_type_name(const std::string& word) {
  for (int i = 0; i < 30; i++)
    if (kTypeNames[i] && word == kTypeNames[i]) return i;
  return -1;
}
