/*
 * Holds the one configuration record and the table that maps flag names to bits. Readers get the
 * record through get_config or the small getters, and changes go through edit_config or the
 * setters, all on the same object, so a change shows at once. Setters change memory only, while
 * additions to the author and partner lists also write the exchange file.
 */
#include <cstring>

#include "core/auction.h"
#include "core/driver_state.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "files/config_record.h"
#include "files/config_writer.h"

namespace {

ConfigRecord default_record() {
  ConfigRecord r;
  // Zeroing makes every string empty and each count 0, so only the other defaults follow. It works
  // as long as the record holds plain data; a std::string member would be destroyed by it.
  memset(&r, 0, sizeof r);
  r.bidbox_size = 'D';
  r.bidbox_pos = 'W';
  r.south_player = 2;
  r.cards_pref = r.base_cards_pref = 'B';
  r.install_method = 'C';
  r.savestate = '0';
  return r;
}

// The word picks one of the two flag words and the bit the flag within it; "no_symbols", for
// example, is PF2_NO_SYMBOLS in word 1.
struct FlagRow {
  const char* name;
  int word;
  uint32_t bit;
};
const FlagRow kFlags[] = {
    {"SC_pass", 0, PF_SC_PASS}, {"SC_bids", 0, PF_SC_BIDS}, {"SC_forced", 0, PF_SC_FORCED},
    {"SC_all", 0, PF_SC_ALL}, {"take_forced", 0, PF_TAKE_FORCED}, {"show_alert", 0, PF_SHOW_ALERT},
    {"show_self_alert", 0, PF_SHOW_SELF_ALERT}, {"show_stop", 0, PF_SHOW_STOP},
    {"switch_ns_hands", 0, PF_SWITCH_NS_HANDS}, {"north_to_south", 0, PF_NORTH_TO_SOUTH},
    {"bidding_start_west", 0, PF_BIDDING_START_WEST}, {"bidding_start_south", 0, PF_BIDDING_START_SOUTH},
    {"display_inv_cards", 0, PF_DISPLAY_INV_CARDS}, {"autosave_prefs", 0, PF_AUTOSAVE_PREFS},
    {"ask_before_autosave_prefs", 0, PF_ASK_BEFORE_AUTOSAVE_PREFS}, {"may_ask", 0, PF_MAY_ASK},
    {"display_ns_hands_as_arc", 0, PF_DISPLAY_NS_HANDS_AS_ARC}, {"enhance_color", 0, PF_ENHANCE_COLOR},
    {"enhance_contrast", 0, PF_ENHANCE_CONTRAST}, {"enhance_frame", 0, PF_ENHANCE_FRAME},
    {"show_vuln", 0, PF_SHOW_VULN}, {"verified_display", 0, PF_VERIFIED_DISPLAY},
    {"moved_cards", 0, PF_MOVED_CARDS}, {"verbose_network_messages", 0, PF_VERBOSE_NETWORK_MESSAGES},
    {"sound_method_2", 1, PF2_SOUND_METHOD_2}, {"show_progress_bar", 1, PF2_SHOW_PROGRESS_BAR},
    {"warn_wrong_bid", 1, PF2_WARN_WRONG_BID}, {"warn_weak_bid", 1, PF2_WARN_WEAK_BID},
    {"warn_different_bid", 1, PF2_WARN_DIFFERENT_BID}, {"warn_bidlist_also", 1, PF2_WARN_BIDLIST_ALSO},
    {"warn_wrong_defense", 1, PF2_WARN_WRONG_DEFENSE}, {"warn_weak_card", 1, PF2_WARN_WEAK_CARD},
    {"warn_wrong_signal", 1, PF2_WARN_WRONG_SIGNAL}, {"no_symbols", 1, PF2_NO_SYMBOLS},
    {"show_team_tricks", 1, PF2_SHOW_TEAM_TRICKS}, {"show_ns_score", 1, PF2_SHOW_NS_SCORE},
    {"bidinfo_all", 1, PF2_BIDINFO_ALL}, {"bidinfo_opps", 1, PF2_BIDINFO_OPPS},
    {"bidinfo_pass_also", 1, PF2_BIDINFO_PASS_ALSO}, {"herz_statt_coeur", 1, PF2_HERZ_STATT_COEUR},
    {"no_logging", 0, PF_NO_LOGGING}, {"log_unbuffered", 0, PF_LOG_UNBUFFERED},
    {"pbn_logging", 0, PF_PBN_LOGGING}, {"suit_seq_shcd", 0, PF_SUIT_SEQ_SHCD},
    {"suit_seq_trump_first", 0, PF_SUIT_SEQ_TRUMP_FIRST},
};

// Most-recently-used list: the name moves or goes to the front.
int add_to_list(char list[][EXCHANGE_LONG_MAX + 1], int* count, const char* name) {
  size_t len = name ? strlen(name) : 0;
  // A missing, empty or overlong name answers 0 and changes nothing.
  if (len == 0 || len > (size_t)EXCHANGE_LONG_MAX) return 0;
  // Already in front, so the file needs no rewrite.
  if (*count > 0 && strcmp(list[0], name) == 0) return 1;
  // The slot that the shift below fills last from: the name's old place when it is found,
  // otherwise the next free one, or the last one when the list is full, which drops the oldest
  // name.
  int at = *count < EXCHANGE_LIST_MAX ? *count : EXCHANGE_LIST_MAX - 1;
  for (int i = 0; i < *count; i++) {
    if (strcmp(list[i], name) == 0) {
      at = i;
      break;
    }
  }
  if (at == *count) (*count)++;
  // With A B C, adding C gives at = 2 and C A B; adding D gives at = 3, a count of 4 and D A B C.
  // The name must not point into this list, because the shift has moved its text by the time it is
  // copied.
  for (int i = at; i > 0; i--) strcpy(list[i], list[i - 1]);
  strcpy(list[0], name);
  return save_exchange_identity();
}

ConfigRecord record = default_record();

}  // namespace

const ConfigRecord& get_config() { return record; }
ConfigRecord& edit_config() { return record; }

bool store_config_text(char* field, size_t size, const char* value) {
  // The size includes the final zero, so the 20-byte password field takes 19 characters. The
  // setters below ignore the answer, which means an overlong value leaves the old one in place.
  if (strlen(value) >= size) return false;
  strcpy(field, value);
  return true;
}

void reset_config_record() {
  record = default_record();
  reset_pref_flags();
}

bool find_pref_flag(const char* name, int* word, uint32_t* bit) {
  for (const FlagRow& f : kFlags) {
    if (strcmp(f.name, name) == 0) {
      *word = f.word;
      *bit = f.bit;
      return true;
    }
  }
  return false;
}

char get_install_method() { return record.install_method; }
char get_savestate() { return record.savestate; }
void reset_savestate() { record.savestate = '0'; }
int get_screen_cx() { return record.screen_cx; }
int get_screen_cy() { return record.screen_cy; }
void set_screen_cx(int cx) { record.screen_cx = cx; }
void set_screen_cy(int cy) { record.screen_cy = cy; }
char get_cards_pref() { return record.cards_pref; }
void set_cards_pref(char c) { record.cards_pref = c; }
int get_expl_box_pos() { return record.expl_box_pos; }
void set_expl_box_pos(int pos) { record.expl_box_pos = pos; }
const char* get_editor_txt() {
  // Reading an empty command stores the default in the record, so setting an empty text brings the
  // default back at the next read.
  if (!record.editor_txt[0]) strcpy(record.editor_txt, "N");
  return record.editor_txt;
}
void set_editor_txt(const char* command) {
  store_config_text(record.editor_txt, sizeof record.editor_txt, command ? command : "");
}
const char* get_editor_doc() {
  if (!record.editor_doc[0]) strcpy(record.editor_doc, "D");
  return record.editor_doc;
}
void set_editor_doc(const char* command) {
  store_config_text(record.editor_doc, sizeof record.editor_doc, command ? command : "");
}
int get_screen_tablemanager() { return record.tablemanager; }
char get_bidbox_size() { return record.bidbox_size; }
void set_bidbox_size(char c) { record.bidbox_size = c; }
char get_bidbox_pos() { return record.bidbox_pos; }
int get_prog_hint_nr() { return record.prog_hint_nr; }
void set_prog_hint_nr(int n) { record.prog_hint_nr = n; }
int get_is_book_hands() { return record.is_book_hands; }
const char* get_network_addr(int index) {
  // Null stands for an index outside 0 to 3 as well as for an empty entry.
  if (index < 0 || index > 3 || !record.network_addr[index][0]) return nullptr;
  return record.network_addr[index];
}
void set_network_addr(int index, const char* text) {
  if (index < 0 || index > 3 || !text) return;
  store_config_text(record.network_addr[index], NETWORK_ENTRY_MAX + 1, text);
}
const char* get_network_phonenum(int index) {
  if (index < 0 || index > 3 || !record.network_phonenum[index][0]) return nullptr;
  return record.network_phonenum[index];
}
bool has_own_ip_address() { return record.own_ip_address[0] != 0; }
const char* get_own_ip_address() { return record.own_ip_address; }
void set_own_ip_address(const char* address) {
  store_config_text(record.own_ip_address, sizeof record.own_ip_address, address ? address : "");
}
const char* get_exchange_fullname() { return record.exchange.fullname; }
const char* get_exchange_password() { return record.exchange.password; }
void set_exchange_password(const char* password) {
  store_config_text(record.exchange.password, sizeof record.exchange.password, password ? password : "");
}

bool is_player_name_set(int seat) {
  const char* seat_name = get_seat_name(seat > 3 ? 255 : seat);
  // get_player_name falls back to the seat name, so for seats 0 to 3 a difference means a name is
  // stored. player_name_set is not consulted, and a name stored with an origin other than 'U'
  // therefore counts too.
  return strcmp(seat > 3 ? "??" : get_player_name(seat, false), seat_name) != 0;
}

const char* get_player_name(int seat, bool underscores) {
  // All seats share this buffer, so a second stored name overwrites the first; copy one before
  // asking for the next.
  static char out[PLAYER_NAME_MAX + 1];
  if (seat < 0 || seat > 3) return "??";
  if (!record.player_names[seat][0]) return get_seat_name(seat);
  strcpy(out, record.player_names[seat]);
  if (underscores)
    for (char* p = out; *p; p++)
      if (*p == ' ') *p = '_';
  return out;
}

void set_player_name(int seat, const char* name, char origin) {
  if (seat < 0 || seat > 3 || !name || strlen(name) > (size_t)PLAYER_NAME_MAX) return;
  char text[PLAYER_NAME_MAX + 1];
  strcpy(text, name);
  // Names are kept with blanks, the reverse of what get_player_name does with its flag.
  for (char* p = text; *p; p++)
    if (*p == '_') *p = ' ';
  // The plain seat name or an empty text removes the stored name, whatever the origin.
  if (!text[0] || strcmp(text, get_seat_name(seat)) == 0) {
    record.player_names[seat][0] = 0;
    record.player_name_set[seat] = false;
    return;
  }
  strcpy(record.player_names[seat], text);
  // Another origin stores the name but leaves the mark as it was.
  if (origin == 'U') record.player_name_set[seat] = true;
}

int add_exchange_author(const char* name) {
  return add_to_list(record.exchange.authors, &record.exchange.author_count, name);
}
int add_exchange_partner(const char* name) {
  return add_to_list(record.exchange.partners, &record.exchange.partner_count, name);
}

int get_south_player() {
  if (is_pref_flag(0, PF_NORTH_TO_SOUTH)) {
    int north = get_player_type(0), south = get_player_type(2);
    // With type 0 for north and 1 for south the first case holds and the answer is seat 0. With 1
    // and 0 no case matches and the stored seat, 2 by default, is given.
    if ((north == 0 && south != 0) || (north == 0 && south == 0 && get_lent_type_seat() == 0) ||
        (north == 1 && south == 1 && get_declarer() == 2))
      return 0;
  }
  return record.south_player;
}
