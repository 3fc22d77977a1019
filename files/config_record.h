// The configuration record: the settings no other part owns (its keys are in
// files/config_keys.cpp; the preference flags are in core/preferences.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/preferences.h"
#include "files/config_reader.h"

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

// The record as the program reads it.
const ConfigRecord& get_config();
// The record to change: the configuration keys, the own-data dialog and the
// tests' setup (the settings dialogs use the setters below).
ConfigRecord& edit_config();
void reset_config_record();

// Copies the value into a field of size bytes; false (the field unchanged)
// when it does not fit.
bool store_config_text(char* field, size_t size, const char* value);

// Looks a flag up by its configuration name; false when unknown.
bool find_pref_flag(const char* name, int* word, uint32_t* bit);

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
