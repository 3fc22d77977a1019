// The built-in rows as data, grouped by family, and the one argument block
// through which every handler reads its arguments and writes its answer.
#pragma once
#include <cstdint>

#include "bidding/builtins.h"

struct builtin_args_block {
  int count;                          // argument words of the current call
  int16_t args[BUILTIN_GROUP_WORDS_MAX];
  int seat;                           // absolute evaluating seat
  int variant;                        // the row's variant byte
  int16_t result;
  int16_t sure;                       // value read is a marked share
  uint8_t overwrite;                  // force flag of the knowledge actions
  uint8_t bound;
};
// The block of the call being answered. Handlers read it through the
// shorthands below and change only the answer, the share mark and the force
// flag of the knowledge actions.
const builtin_args_block& builtin_block();
void bresult(int value);
void set_builtin_sure(int flag);
void force_builtin_overwrite();

// One row of a family table: its position in the built-in table and its entry.
struct builtin_row {
  int pos;
  void (*handler)();
  uint8_t variant, kind, result_type, param_count;
  uint8_t param_types[4];
};

// The family tables; each lists its rows once.
extern const builtin_row kAuctionRows[];
extern const int kAuctionRowCount;
extern const builtin_row kPointRows[];
extern const int kPointRowCount;
extern const builtin_row kHandRows[];
extern const int kHandRowCount;
extern const builtin_row kChoiceRows[];
extern const int kChoiceRowCount;

// Shorthands for handlers.
inline int barg(int i) { return builtin_block().args[i]; }
inline int bseat() { return builtin_block().seat; }
inline int bvseat() { return (builtin_block().seat + builtin_block().variant) & 3; }
inline int bpartner() { return (builtin_block().seat + 2) & 3; }
inline bool bforce() { return builtin_block().overwrite != 0; }

// End the program with the rule position in the log: what the call asked for
// cannot be answered, or its argument groups are incomplete (the word index
// of the group and the number of groups taken).
[[noreturn]] void builtin_fatal(const char* routine, const char* what);
[[noreturn]] void builtin_grouping_error(const char* routine, int index, int groups);
