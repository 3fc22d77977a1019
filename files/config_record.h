// The configuration record: preference flags and the settings no other part
// owns (its keys are in files/config_keys.cpp).
#pragma once
#include <cstddef>
#include <cstdint>
#include "files/config_reader.h"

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
const uint32_t PREF_FLAGS1_START = 0x1233b4e0;
const uint32_t PREF_FLAGS2_START = 0x00002112;

const int PLAYER_NAME_MAX = 23;
const int EXCHANGE_LONG_MAX = 79;
const int EXCHANGE_SHORT_MAX = 19;
const int EXCHANGE_LIST_MAX = 10;
const int NETWORK_ENTRY_MAX = 63;
const int EDITOR_COMMAND_MAX = 159;

struct ExchangeIdentity {
  char fullname[EXCHANGE_LONG_MAX + 1];
  char password[EXCHANGE_SHORT_MAX + 1];
  char shortname[EXCHANGE_SHORT_MAX + 1];
  int pref_seat;
  char authors[EXCHANGE_LIST_MAX][EXCHANGE_LONG_MAX + 1];
  int author_count;
  char partners[EXCHANGE_LIST_MAX][EXCHANGE_LONG_MAX + 1];
  int partner_count;
};

struct ConfigRecord {
  uint32_t flags[2];
  uint32_t default_flags[2];
  char bidbox_size, bidbox_pos;
  int prog_hint_nr;
  int south_player;
  int screen_cx, screen_cy;
  char cards_pref, base_cards_pref;
  int expl_box_pos, base_expl_box_pos;
  char editor_txt[EDITOR_COMMAND_MAX + 1];
  char editor_doc[EDITOR_COMMAND_MAX + 1];
  int tablemanager;
  int skip_init_playing_strength;
  char install_method;
  int store_in_userdir;
  char network_addr[4][NETWORK_ENTRY_MAX + 1];
  char network_phonenum[4][NETWORK_ENTRY_MAX + 1];
  char own_ip_address[NETWORK_ENTRY_MAX + 1];
  char savestate;
  int is_book_hands;
  char player_names[4][PLAYER_NAME_MAX + 1];
  bool player_name_set[4];
  ExchangeIdentity exchange;
  // A password read in the clear (older files): the file is rewritten.
  bool exchange_password_clear;
};

extern ConfigRecord config_record;
void reset_config_record();

// Copies the value into a field of size bytes; false (the field unchanged)
// when it does not fit.
bool store_config_text(char* field, size_t size, const char* value);

bool is_pref_flag(int word, uint32_t bit);
void set_pref_flag(int word, uint32_t bit, bool on);
// Looks a flag up by its configuration name; false when unknown.
bool find_pref_flag(const char* name, int* word, uint32_t* bit);
// Copies both flag words as the defaults (after the base configuration).
void take_pref_flag_defaults();

char get_install_method();
char get_savestate();
void reset_savestate();
int get_screen_cx();
int get_screen_cy();
void set_screen_cx(int cx);
void set_screen_cy(int cy);
char get_cards_pref();
void set_cards_pref(char c);
int get_expl_box_pos();
void set_expl_box_pos(int pos);
const char* get_editor_txt();
void set_editor_txt(const char* command);
const char* get_editor_doc();
void set_editor_doc(const char* command);
int get_screen_tablemanager();
char get_bidbox_size();
void set_bidbox_size(char c);
char get_bidbox_pos();
int get_prog_hint_nr();
void set_prog_hint_nr(int n);
int get_is_book_hands();
const char* get_network_addr(int index);
void set_network_addr(int index, const char* text);
const char* get_network_phonenum(int index);
bool has_own_ip_address();
const char* get_own_ip_address();
void set_own_ip_address(const char* address);
const char* get_exchange_fullname();
const char* get_exchange_password();
void set_exchange_password(const char* password);

bool is_player_name_set(int seat);
const char* get_player_name(int seat, bool underscores);
void set_player_name(int seat, const char* name, char origin);
int add_exchange_author(const char* name);
int add_exchange_partner(const char* name);
int get_south_player();
