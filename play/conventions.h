// Lead and signal conventions of each side: the records, their token texts
// (configuration values), readable forms and change flags.
#pragma once
#include <cstdint>
#include "play/config_services.h"

// Lead agreements of one side and contract kind (0 suit, 1 notrump).
struct lead_conv {
  int32_t hi;  // from ace-king: 1 ace, 2 king, 3 ace with the king second
  uint8_t lo;  // from small cards: 1 second-highest, 0 top
  int32_t ln;  // from length: 0 none, 1 fourth, 2 second or fourth, 3 third or fifth
  uint8_t lw;  // kept and written, read by no rule
  int32_t tc;  // from three small: 1 highest, 2 middle, 3 lowest
};

// Signal agreements of one side.
struct signal_conv {
  int32_t ld;  // in partner's opening-lead suit: 0 none, 1 attitude, 2 count
  uint8_t lw;
  int32_t pa;  // in partner's later suits (and discards): 0 none, 1 attitude, 2 count
  uint8_t pw;
  int32_t dc;  // when the declaring side leads: 0 none, 2 count, 3 suit preference
  int32_t ma;  // attitude: 1 high encourages, 2 low, 3 odd
  int32_t mc;  // count: 1 high shows even, 2 high shows odd
  int32_t ds;  // discards in suit contracts: 1 suit preference; 0, 2, 3 as pa
  int32_t dn;  // the same in notrump
  uint8_t pc;  // present count
};

const lead_conv* get_lead_conv(int side, int kind);
const signal_conv* get_signal_conv(int side);
// 'Y' stored; 'N' when a field has a value without a token (nothing stored).
int set_lead_conv(int side, int kind, const lead_conv* record);
int set_signal_conv(int side, const signal_conv* record);
// Token texts of a record ("-hiA-lo2-...-"); out holds PLAY_TEXT_SIZE bytes.
char* format_lead_tokens(const lead_conv* record, char* out);
char* format_signal_tokens(const signal_conv* record, char* out);
// All four lead and both signal records back to the defaults, flags set (tests).
void reset_conventions();
