/*
 * Converts jump marks and fixed tokens to their bytes in a compiled rule text, and holds the name
 * tables for token classes, value types and looked-up identifiers. Jump marks can be converted
 * both ways, with a range check when reading. In the two token tables the position of an entry is
 * its code in the text, so reordering them would change the meaning of rule texts already
 * compiled.
 */
#include "bidding/rule_tokens.h"

void encode_jump_mark(int line, long offset, char out[JUMP_MARK_SIZE]) {
  out[0] = rule_digit(line / 80);
  out[1] = rule_digit(line % 80);
  out[2] = rule_digit((int)(offset / 512000));
  out[3] = rule_digit((int)(offset / 6400 % 80));
  out[4] = rule_digit((int)(offset / 80 % 80));
  out[5] = rule_digit((int)(offset % 80));
}

// The outputs are set after all six characters have passed, so they keep their values on failure.
bool decode_jump_mark(const char* mark, long* line, long* offset) {
  int d[JUMP_MARK_SIZE];
  for (int i = 0; i < JUMP_MARK_SIZE; i++) {
    d[i] = rule_digit_value(mark[i]);
    // An end mark counts as -32 and stops the loop, so a text that is too short is not read beyond
    // its end. Bytes from 128 up give at least 96 and fail as well.
    if (d[i] < 0 || d[i] >= RULE_DIGIT_BASE) return false;
  }
  *line = d[0] * 80 + d[1];
  *offset = (long)d[2] * 512000 + (long)d[3] * 6400 + d[4] * 80 + d[5];
  return true;
}

// 'A'..'Z'
const token_def kTokenTable1[TOKEN_TABLE1_SIZE] = {
    {'A', 1}, {'A', 2}, {'A', 9}, {'A', 10}, {'A', 11}, {'A', 13}, {'D', 1}, {'D', 2}, {'D', 3},
    {'D', 4}, {'E', 1}, {'E', 2}, {'E', 3}, {'F', 5}, {'F', 6}, {'F', 7}, {'F', 8}, {'F', 9},
    {'F', 10}, {'F', 11}, {'C', 1}, {'C', 2}, {'G', 1}, {'G', 2}, {'I', 1}, {'I', 2}};
// '@' followed by ' '..'j'
const token_def kTokenTable2[TOKEN_TABLE2_SIZE] = {
    {'A', 3},  {'A', 4},  {'A', 6},  {'A', 5},  {'A', 7},  {'A', 8},  {'A', 12}, {'A', 15},
    {'A', 17}, {'A', 18}, {'A', 19}, {'A', 20}, {'A', 21}, {'A', 22}, {'A', 31}, {'B', 1},
    {'B', 2},  {'B', 3},  {'B', 4},  {'B', 5},  {'B', 6},  {'B', 7},  {'C', 3},  {'C', 4},
    {'H', 1},  {'H', 2},  {'H', 3},  {'H', 4},  {'J', 1},  {'G', 3},  {'K', 1},  {'K', 2},
    {'K', 3},  {'L', 0},  {'L', 1},  {'M', 3},  {'M', 2},  {'M', 1},  {'M', 0},  {'M', 4},
    {'N', 0},  {'N', 1},  {'N', 2},  {'N', 3},  {'O', 1},  {'O', 2},  {'Q', 1},  {'Q', 2},
    {'Q', 3},  {'Q', 4},  {'Q', 9},  {'Q', 10}, {'Q', 7},  {'Q', 8},  {'Q', 11}, {'Q', 12},
    {'Q', 13}, {'Q', 14}, {'Q', 16}, {'Q', 17}, {'Q', 5},  {'Q', 6},  {'R', 1},  {'R', 2},
    {'R', 4},  {'P', 1},  {'P', 2},  {'P', 3},  {'P', 4},  {'S', 1},  {'S', 2},  {'S', 3},
    {'S', 4},  {'S', 5},  {'S', 6}};

// Classes that carry a value of their own, such as TK_INTC and TK_ID, have no fixed form and give
// 0; the caller has to write those itself. out gets no end mark.
int encode_fixed_token(int cls, int val, char out[2]) {
  switch (cls) {
    // Punctuation is written as its class character and val is ignored. None of these characters
    // is a capital letter or '@', so they cannot be confused with the table codes.
    case TK_HELP: case TK_COMMA: case TK_ASSIGN: case TK_LPAREN: case TK_RPAREN: case TK_SEMI:
    case TK_COLON:
      out[0] = (char)cls;
      return 1;
    default:
      break;
  }
  for (int i = 0; i < TOKEN_TABLE1_SIZE; i++)
    if (kTokenTable1[i].cls == cls && kTokenTable1[i].val == val) {
      // The code is the position: class 'D' with value 1 is entry 6 and becomes 'G'.
      out[0] = (char)('A' + i);
      return 1;
    }
  for (int i = 0; i < TOKEN_TABLE2_SIZE; i++)
    if (kTokenTable2[i].cls == cls && kTokenTable2[i].val == val) {
      // Class 'B' with value 1 is entry 15 and becomes "@/". The last entry, 74, ends the range at
      // 'j'.
      out[0] = '@';
      out[1] = (char)(' ' + i);
      return 2;
    }
  return 0;
}

// The class character is not always the sign it stands for: '#' is the comma and ',' the colon.
// Some entries have a null name or trace text, so test for null before printing. The trace texts
// bring their own blank at the end.
const token_class_name kTokenClassNames[TOKEN_CLASS_COUNT] = {
    {'!', "HELP", "HELP "},
    {'#', "COMMA", ", "},
    {'$', nullptr, "EOF "},
    {'%', nullptr, "UNKNOWN "},
    {'&', "ASSIGN", "<- "},
    {'(', "LPAREN", "( "},
    {')', "RPAREN", ") "},
    {'*', "SEMI", "; "},
    {',', "COLON", ": "},
    {'0', "INTC", "INTC "},
    {'5', "RELFACT", nullptr},
    {'6', "TYPEC", "TYPEC "},
    {'7', "BIDC", "BIDC "},
    {'8', "CARDC", "CARDC "},
    {'9', "VALUEC", "VALUEC "},
    {'A', "CNTRL", "CNTRL "},
    {'B', "STATEMENT", "STATEMENT "},
    {'C', "PARENT", "PARENT "},
    {'D', "INTOP", "INTOP "},
    {'E', "BOOLOP", "BOOLOP "},
    {'F', "RELOP", "RELOP "},
    {'G', "CONCATOP", "CONCATOP "},
    {'H', "EXISTOP", "EXISTOP "},
    {'I', "CONSEQ", "CONSEQ "},
    {'J', "PARAMCLASS", "PARAMCLASS "},
    {'K', "SPECIAL", "SPECIAL "},
    {'L', "BOOLC", "BOOLC "},
    {'M', "TRUMPC", "TRUMPC "},
    {'N', "PLAYERC", "PLAYERC "},
    {'O', "TEAMC", "TEAMC "},
    {'P', "SCORING", "SCORING "},
    {'Q', "RESVAR", "RESVAR "},
    {'R', "BIDKIND", "BIDKIND "},
    {'S', "TRICKKIND", "TRICKKIND "},
    {'a', nullptr, "ID "}};

// Indexed by type number. The null entries keep later names in place: SCORING has to stay at 23
// and SYMBOL at 27.
const char* const kRuleTypeNames[RULE_TYPE_COUNT] = {
    "UNKNOWN", "VOID", "BID", "BIDNAME", "BIDPOSITION", "BIDROUND", "BIDKIND", "BOOL",
    "MAJOR", "MINOR", "SUIT", "TRUMP", "INT", "DISTRIB", "LENGTH", "LEVEL", "TRICKS",
    "POINT", "CARD", "VALUE", "PLAYER", "TEAM", nullptr, "SCORING", "SUIT_VECTOR",
    "PLAYER_VECTOR", nullptr, "SYMBOL", "RELFACT", "TYPE"};

// Pairs a spelling with the member that receives its number, so one loop can fill predef_ids_t.
// The spelling has to match the identifier list exactly, including the mix of "trump_agreed" and
// "trump-suit".
const predef_name kPredefNames[PREDEF_NAME_COUNT] = {
    {"LEN", &predef_ids_t::LEN},
    {"MLEN", &predef_ids_t::MLEN},
    {"TPS", &predef_ids_t::TPS},
    {"MSTOPS", &predef_ids_t::MSTOPS},
    {"forcing", &predef_ids_t::forcing},
    {"game", &predef_ids_t::game},
    {"limit", &predef_ids_t::limit},
    {"memo-forcing", &predef_ids_t::memo_forcing},
    {"minimum-contract", &predef_ids_t::minimum_contract},
    {"penalty-double", &predef_ids_t::penalty_double},
    {"take-out-double", &predef_ids_t::take_out_double},
    {"own-call-1", &predef_ids_t::own_call_1},
    {"own-call-2", &predef_ids_t::own_call_2},
    {"partner-call-1", &predef_ids_t::partner_call_1},
    {"partner-call-2", &predef_ids_t::partner_call_2},
    {"opponent-call-1", &predef_ids_t::opponent_call_1},
    {"opponent-call-2", &predef_ids_t::opponent_call_2},
    {"trump_agreed", &predef_ids_t::trump_agreed},
    {"trump-suit", &predef_ids_t::trump_suit},
    {"suggestion-1", &predef_ids_t::suggestion_1},
    {"suggestion-2", &predef_ids_t::suggestion_2},
    {"partner-suggestion-1", &predef_ids_t::partner_suggestion_1},
    {"partner-suggestion-2", &predef_ids_t::partner_suggestion_2}};
