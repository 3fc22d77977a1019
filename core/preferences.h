// The preference flags: two words of on/off settings of the whole program
// (what the bidding shows, warnings, the look of hands and cards, logging).
// The configuration reads and writes them by name; every part asks them here.
#pragma once
#include <cstdint>

// Preference flags, first word.
enum : uint32_t {
  PF_SC_PASS = 0x1, PF_SC_BIDS = 0x2, PF_SC_FORCED = 0x4, PF_SC_ALL = 0x8,
  PF_TAKE_FORCED = 0x10, PF_SHOW_ALERT = 0x20, PF_SHOW_SELF_ALERT = 0x40, PF_SHOW_STOP = 0x80,
  PF_BIDDING_START_WEST = 0x100, PF_BIDDING_START_SOUTH = 0x200, PF_SWITCH_NS_HANDS = 0x400,
  PF_SUIT_SEQ_SHCD = 0x800, PF_SUIT_SEQ_TRUMP_FIRST = 0x1000, PF_DISPLAY_INV_CARDS = 0x2000,
  PF_VERIFIED_DISPLAY = 0x4000, PF_DISPLAY_NS_HANDS_AS_ARC = 0x8000, PF_SHOW_VULN = 0x10000,
  PF_MOVED_CARDS = 0x20000, PF_MAY_ASK = 0x40000, PF_VERBOSE_NETWORK_MESSAGES = 0x80000,
  PF_AUTOSAVE_PREFS = 0x100000, PF_ASK_BEFORE_AUTOSAVE_PREFS = 0x200000,
  PF_NO_LOGGING = 0x400000, PF_LOG_UNBUFFERED = 0x800000, PF_PBN_LOGGING = 0x1000000,
  PF_ENHANCE_COLOR = 0x2000000, PF_ENHANCE_CONTRAST = 0x4000000, PF_ENHANCE_FRAME = 0x8000000,
  PF_NORTH_TO_SOUTH = 0x10000000
};
// Preference flags, second word.
enum : uint32_t {
  PF2_SOUND_METHOD_2 = 0x1, PF2_SHOW_PROGRESS_BAR = 0x2, PF2_SHOW_TEAM_TRICKS = 0x4,
  PF2_SHOW_NS_SCORE = 0x8, PF2_WARN_WRONG_BID = 0x10, PF2_WARN_WEAK_BID = 0x20,
  PF2_WARN_DIFFERENT_BID = 0x40, PF2_WARN_BIDLIST_ALSO = 0x80, PF2_WARN_WRONG_DEFENSE = 0x100,
  PF2_WARN_WEAK_CARD = 0x200, PF2_WARN_WRONG_SIGNAL = 0x400, PF2_HERZ_STATT_COEUR = 0x800,
  PF2_BIDINFO_ALL = 0x1000, PF2_BIDINFO_OPPS = 0x2000, PF2_BIDINFO_PASS_ALSO = 0x4000,
  PF2_NO_SYMBOLS = 0x40000000
};
// Both words before any configuration is read.
const uint32_t PREF_FLAGS1_START = 0x1233b4e0;
const uint32_t PREF_FLAGS2_START = 0x00002112;

// Word 0 or 1 and the flag's bit.
bool is_pref_flag(int word, uint32_t bit);
void set_pref_flag(int word, uint32_t bit, bool on);
uint32_t get_pref_flags(int word);
// Copies both flag words as the defaults (after the base configuration).
void take_pref_flag_defaults();
// The flag as the defaults hold it.
bool is_default_pref_flag(int word, uint32_t bit);
// Both words and their defaults back to the start values.
void reset_pref_flags();
