// The words of the rule notation and the bytes of the compiled rule text.
#pragma once
#include <string>

const int BUILTIN_NAME_COUNT = 259;
extern const char* const kBuiltinNames[BUILTIN_NAME_COUNT];
// Names the program looks up by name; null-terminated.
extern const char* const kPredefinedNames[];

// Token classes as the program's scanner names them (the class is a character).
enum WordClass : char {
  W_HELP = '!', W_COMMA = '#', W_ASSIGN = '&', W_LPAREN = '(', W_RPAREN = ')', W_SEMI = '*',
  W_COLON = ',', W_INTC = '0', W_RELFACT = '5', W_TYPEC = '6', W_BIDC = '7', W_CARDC = '8',
  W_VALUEC = '9', W_CNTRL = 'A', W_STATEMENT = 'B', W_PARENT = 'C', W_INTOP = 'D',
  W_BOOLOP = 'E', W_RELOP = 'F', W_CONCATOP = 'G', W_EXISTOP = 'H', W_CONSEQ = 'I',
  W_PARAMCLASS = 'J', W_SPECIAL = 'K', W_BOOLC = 'L', W_TRUMPC = 'M', W_PLAYERC = 'N',
  W_TEAMC = 'O', W_SCORING = 'P', W_RESVAR = 'Q', W_BIDKIND = 'R', W_TRICKKIND = 'S',
  W_ID = 'a'
};

struct word_token {
  char cls;
  int value;
};

// The token a word or symbol of the notation stands for; false when it is none.
bool find_word(const std::string& word, word_token* out);
// The class of a raw token name ("CNTRL", "RESVAR", ...); 0 when unknown.
char find_class_name(const std::string& name);
// Bytes of a fixed token (not a number, call, card, value or identifier);
// empty when the compiled text has no byte form for it.
std::string token_bytes(word_token t);
// The value type named by a type word ("INT", "SUIT_VECTOR", ...), or -1.
int find_type_name(const std::string& word);
// One base-80 digit.
inline char digit80(int d) { return (char)(32 + d); }
