// Records of the rule language's expression trees, definition lists and
// declarations, and the routines that build and free them.
#pragma once
#include <cstdint>

// Value types of rule expressions.
enum RuleType : int {
  T_UNKNOWN = 0, T_VOID = 1, T_BID = 2, T_BIDNAME = 3, T_BIDPOSITION = 4, T_BIDROUND = 5,
  T_BIDKIND = 6, T_BOOL = 7, T_MAJOR = 8, T_MINOR = 9, T_SUIT = 10, T_TRUMP = 11, T_INT = 12,
  T_DISTRIB = 13, T_LENGTH = 14, T_LEVEL = 15, T_TRICKS = 16, T_POINT = 17, T_CARD = 18,
  T_VALUE = 19, T_PLAYER = 20, T_TEAM = 21, T_TRICKKIND = 22, T_SCORING = 23,
  T_SUIT_VECTOR = 24, T_PLAYER_VECTOR = 25, T_RELATION = 26, T_SYMBOL = 27, T_RELFACT = 28,
  T_TYPE = 29
};

// Operator codes of term elements, expression nodes and comparisons.
enum RuleOp : int {
  OP_END = 0, OP_AND = 1, OP_MUL = 2, OP_DIV = 3, OP_CONCAT = 4, OP_THEN = 5, OP_OR = 16,
  OP_PLUS = 17, OP_MINUS = 18, OP_SINGLE = 21, OP_EQ = 32, OP_GT = 33, OP_LT = 34, OP_GE = 35,
  OP_LE = 36, OP_NE = 37, OP_IN = 48, OP_BAR = 56
};

// Factor kinds; bit 0 of the kind byte is the negation flag.
enum FaktorArt : int {
  FA_EMPTY = 0, FA_CONST = 2, FA_VAR = 4, FA_FORMVAR = 6, FA_ARRAY = 8, FA_BUILTIN = 10,
  FA_PRAED = 12, FA_FUNKT = 14, FA_COMPARE = 16, FA_EXIST = 18, FA_NESTED = 20
};

// Comparison kinds.
enum { VG_NORM = 48, VG_MINIMAX = 49, VG_MENGE = 50, VG_ZUST = 51, VG_KONV = 52, VG_ANTWORT = 53 };

const int16_t RULE_UNDEF = -32768;  // 0x8000: undefined value

struct rule_value {
  int16_t value;
  int16_t type;
  int16_t weight;
};

// Variable reference: identifier in the high half, slot selector in the low half.
inline int32_t make_var_ref(int id, int slot) {
  return (int32_t)(((uint32_t)(uint16_t)id << 16) | (uint16_t)slot);
}
inline int var_ref_id(int32_t ref) { return (int16_t)((uint32_t)ref >> 16); }
inline int var_ref_slot(int32_t ref) { return (int16_t)(ref & 0xffff); }

// The leaf of every tree. code: bits 0-7 type, bits 8-15 kind (bit 8 negation).
// The value is tagged by the kind: a number for constants and variables, a
// record for every other kind.
struct faktor {
  uint32_t code;
  union {
    int32_t word;
    void* rec;
  } v;
};
inline int faktor_type(const faktor& f) { return f.code & 0xff; }
inline int faktor_art(const faktor& f) { return (f.code >> 8) & 0xff; }
inline int faktor_kind(const faktor& f) { return (f.code >> 8) & 0xfe; }
inline bool faktor_negated(const faktor& f) { return (f.code >> 8) & 1; }
inline void set_faktor_type(faktor& f, int type) { f.code = (f.code & ~0xffu) | (type & 0xff); }
inline void set_faktor_art(faktor& f, int art) {
  f.code = (f.code & ~0xff00u) | ((unsigned)(art & 0xff) << 8);
}

struct term;
struct ausdruck {
  uint8_t type;
  uint8_t op;       // OP_SINGLE: the node holds fak
  faktor fak;
  term* first;      // otherwise: the node's term and the next node
  ausdruck* next;
};

struct term {
  uint8_t type;
  uint8_t op;
  faktor fak;
  term* next;
};

// Parser output: factors in reading order with the operator that follows each.
struct flist {
  uint8_t op;
  faktor fak;
  flist* next;
};

struct vergleich {
  int16_t art;
  void* rec;
};
struct normvergleich {
  ausdruck* left;
  int16_t op;
  ausdruck* right;
};
struct minimaxvergleich {
  ausdruck* value;
  ausdruck* lo;
  ausdruck* mid;
  ausdruck* hi;
};
struct mengevergleich {
  faktor fak;
  int16_t type;
};
// State and convention comparisons; also the state path of a state setting.
struct zustandsvergleich {
  int16_t mode;   // 5, or 10 when negated
  int16_t slot;
  int16_t path[4];
};
struct antwortvergleich {
  int16_t rel_seat;
  int16_t id;
};
struct arrayvar {
  int32_t ref;
  ausdruck* index;
};
struct menge_modif {
  int16_t code;
  faktor fak;
};
struct menge {
  int16_t count;
  menge_modif* mods;
};
struct existenz {
  int16_t op;
  int32_t var1;
  int32_t var2;
  menge* set;
  ausdruck* body;
};

struct builtin_entry;
struct builtin_call {
  builtin_entry* row;
  int16_t form;         // 1 no list, 2 list, 3 rows
  ausdruck** params;    // ended by a null entry
};

struct praed_funkt_def;
struct praed_call {
  praed_funkt_def* def;
  ausdruck** params;
};

struct deflist;
struct if_statement {
  ausdruck* cond;
  deflist* then_list;
  deflist* else_list;
};
struct for_statement {
  int32_t ref;
  menge* set;
  deflist* body;
};
struct set_relation {
  int16_t number;
  int16_t id;
  ausdruck* expr;
};
struct folge {
  int16_t value;
  int16_t path[4];
};

// One definition: kind letter and its operands (see make_def).
struct deflist {
  int16_t art;     // 'a' 'c' 'i' 'o' 'p' 'r' 'u' 'v' 'z', 0 = does nothing
  int32_t ref;     // 'v': variable reference
  void* rec;       // the kind's record
  ausdruck* value; // 'v', 'a': value expression
  deflist* next;
};

struct formvar {
  int16_t pos;
  int16_t type;
};

struct praed_funkt_def {
  int16_t id;
  int16_t level;
  int16_t result_type;
  formvar** params;  // ended by a null entry, or none
  ausdruck* expr;
  deflist* stmts;
};

// Facts gathered while a bid expression is built.
struct bid_scan {
  uint8_t function_seen;
  uint8_t bid_const_seen;
  uint8_t suit_const_seen;
  uint8_t var_seen;
  int32_t var_ref;
};

// Element allocation of the rule records.
void* rule_alloc(unsigned bytes, const char* tag);
void rule_free(void* block, unsigned bytes);
template <class T> T* rule_new(const char* tag) { return (T*)rule_alloc(sizeof(T), tag); }
template <class T> void rule_delete(T* p) { rule_free(p, sizeof(T)); }
ausdruck** alloc_param_list(int count, const char* tag);
int param_list_count(ausdruck** list);

ausdruck* make_ausdruck(flist* list);
ausdruck* make_arithausdr(flist** cursor);
void begin_bid_scan();
void end_bid_scan();
bid_scan get_bid_scan();

void free_ausdruck(ausdruck* tree);
void free_term(term* first);
void free_faktor(faktor* fak);
void free_flist(flist* list);
void free_param_list(ausdruck** list);
void free_menge(menge* set);
void free_def(deflist* list);
void free_praed_funkt_def(praed_funkt_def* def);
struct zustand;
void free_zust_tree(zustand* node);
struct bereich;
void free_bereich(bereich* list);

// Range list of a bid statement: the 'w' variables whose sets it modified.
struct bereich {
  int32_t ref;
  bereich* next;
};

// Deep copies (every record of the copy is new).
faktor copy_faktor(const faktor& fak);
ausdruck* copy_ausdruck(const ausdruck* tree);
ausdruck** copy_param_list(ausdruck* const* list);
menge* copy_menge(const menge* set);
faktor make_const_faktor(int type, int value);
