// The vocabulary of compiled rule files, shared by the program and the rule
// compiler (tools/rulec): token classes, the one- and two-letter token tables,
// base-80 digits and jump marks, the names of the token classes and value
// types, and the identifiers the program looks up by name.
#pragma once
#include <cstdint>

// Token classes; the class is the character itself.
enum TokenClass : int {
  TK_HELP = '!', TK_COMMA = '#', TK_EOF = '$', TK_UNKNOWN = '%', TK_ASSIGN = '&',
  TK_LPAREN = '(', TK_RPAREN = ')', TK_SEMI = '*', TK_COLON = ',', TK_INTC = '0',
  TK_RELFACT = '5', TK_TYPEC = '6', TK_BIDC = '7', TK_CARDC = '8', TK_VALUEC = '9',
  TK_CNTRL = 'A', TK_STATEMENT = 'B', TK_PARENT = 'C', TK_INTOP = 'D', TK_BOOLOP = 'E',
  TK_RELOP = 'F', TK_CONCATOP = 'G', TK_EXISTOP = 'H', TK_CONSEQ = 'I', TK_PARAMCLASS = 'J',
  TK_SPECIAL = 'K', TK_BOOLC = 'L', TK_TRUMPC = 'M', TK_PLAYERC = 'N', TK_TEAMC = 'O',
  TK_SCORING = 'P', TK_RESVAR = 'Q', TK_BIDKIND = 'R', TK_TRICKKIND = 'S', TK_ID = 'a'
};

struct rule_token {
  int16_t cls;
  int16_t val;
};

// Digits are base 80: the character code minus 32, so ' ' is 0 and 'o' is 79.
const int RULE_DIGIT_BASE = 80;
inline char rule_digit(int d) { return (char)(' ' + d); }
inline int rule_digit_value(char c) { return (unsigned char)c - ' '; }
// Two digits: the largest integer constant and the largest line of a jump mark.
const int RULE_TWO_DIGIT_MAX = RULE_DIGIT_BASE * RULE_DIGIT_BASE - 1;

// Jump marks: 2 digits of line and 4 digits of text offset.
const int JUMP_MARK_SIZE = 6;
const long JUMP_OFFSET_LIMIT = 80L * 80 * 80 * 80;
void encode_jump_mark(int line, long offset, char out[JUMP_MARK_SIZE]);
// False when a character of the mark is no base-80 digit.
bool decode_jump_mark(const char* mark, long* line, long* offset);

// Tokens of one letter ('A'..'Z') and of '@' and one letter (' '..'j').
struct token_def {
  char cls;
  char val;
};
const int TOKEN_TABLE1_SIZE = 26;
const int TOKEN_TABLE2_SIZE = 75;
extern const token_def kTokenTable1[TOKEN_TABLE1_SIZE];
extern const token_def kTokenTable2[TOKEN_TABLE2_SIZE];
// The bytes of a token that has a fixed form (a punctuation class or an entry
// of the two tables) into out; the count of bytes, 0 when it has none.
int encode_fixed_token(int cls, int val, char out[2]);

// The token classes by name: `name` as a raw token of the rule notation spells
// it (none for the classes a source never holds), `trace` as the scanner's
// trace writes it (none for the relation-factor class).
struct token_class_name {
  char cls;
  const char* name;
  const char* trace;
};
const int TOKEN_CLASS_COUNT = 35;
extern const token_class_name kTokenClassNames[TOKEN_CLASS_COUNT];

// Names of the value types 0..29 (none for 22 and 26, the trick kinds and the
// relations).
const int RULE_TYPE_COUNT = 30;
extern const char* const kRuleTypeNames[RULE_TYPE_COUNT];

// Numbers of well-known identifiers (0 when the list does not name them).
struct predef_ids_t {
  int16_t LEN, MLEN, TPS, MSTOPS;
  int16_t forcing, game, limit, memo_forcing, minimum_contract, penalty_double,
      take_out_double;
  int16_t own_call_1, own_call_2, partner_call_1, partner_call_2, opponent_call_1,
      opponent_call_2;
  int16_t trump_agreed, trump_suit;
  int16_t suggestion_1, suggestion_2, partner_suggestion_1, partner_suggestion_2;
};
// The names the program looks up in the identifier list: first four relation
// factors among the built-ins, then the others in the order the rule compiler
// lists them after the built-ins.
struct predef_name {
  const char* name;
  int16_t predef_ids_t::*field;
};
const int PREDEF_NAME_COUNT = 23;
extern const predef_name kPredefNames[PREDEF_NAME_COUNT];
