// The keys of the configuration record, the deal files and the game core.
#include "files/config_keys.h"

#include <cstring>

#include "core/fileutil.h"
#include "core/driver_state.h"
#include "core/game_state.h"
#include "core/help.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/play_delay.h"
#include "core/pools.h"
#include "core/score.h"
#include "core/window_hooks.h"
#include "files/config_record.h"
#include "files/deal_filter.h"
#include "files/deal_generator.h"
#include "files/deal_reader.h"
#include "files/game_log.h"
#include "files/secret_store.h"

namespace {

// Removes trailing spaces only; a null text becomes an empty string.
std::string trimmed(const char* text) {
  std::string s(text ? text : "");
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// ---------------------------------------------------------------- general

int read_role(const ConfigLine& l, char origin) {
  // A closed room instance leaves its players alone but still returns 1, so the line counts as
  // accepted.
  if (is_closed_room_instance()) return 1;
  int seat = seat_letter_to_index(l.key[2][0]);
  int kind = parse_player_type_letter(l.value1[0]);
  // Seats run from 0 to 3 and player types from 0 to 2. A higher result from either letter refuses
  // the line before anything is set.
  if (seat > 3 || kind > 2) return 0;
  set_player_type(seat, kind, origin);
  return 1;
}
void write_role(const char*, const ConfigWrite& to) {
  // In game mode 1 a line is written only for seats whose type is not 1. The other modes leave the
  // whole choice of lines to write_role_config_lines.
  if (get_game_mode() == 1) {
    for (int seat = 0; seat < 4; seat++)
      if (get_player_type(seat) != 1)
        append_format(to.out, "general.role.%s = %s\n", get_seat_name(seat),
                      get_player_type_name(get_player_type(seat)));
    return;
  }
  // Zeroed so that appending it adds nothing if no line is put into it.
  char buffer[3000] = {0};
  write_role_config_lines("general.role", buffer, sizeof buffer);
  *to.out += buffer;
}

int read_view(const ConfigLine& l, char) {
  int seat = seat_letter_to_index(l.key[2][0]);
  int view = parse_view_letter(l.value1[0]);
  // Both letters are checked before the view is set, so a bad line changes nothing.
  if (seat > 3 || view > 2) return 0;
  set_seat_view(seat, view);
  return 1;
}
void write_view(const char*, const ConfigWrite& to) {
  char buffer[3000] = {0};
  write_view_config_lines("general.view", buffer, sizeof buffer);
  *to.out += buffer;
}

int read_cheating(const ConfigLine& l, char) {
  int mode = parse_cheating_letter(l.value1[0]);
  // Game mode 1 refuses the key whatever its value, and write_cheating writes no line in that mode
  // either. Elsewhere modes up to 6 are accepted.
  if (get_game_mode() == 1 || mode > 6) return 0;
  set_cheating_mode(mode, 'U');
  return 1;
}
void write_cheating(const char*, const ConfigWrite& to) {
  // Mode 0 is expressed by the absence of the line. The name goes through trimmed so that padding
  // at its end does not reach the file.
  if (get_game_mode() != 1 && get_cheating_mode() != 0)
    append_format(to.out, "general.cheating = %s\n", trimmed(get_cheating_name(get_cheating_mode())).c_str());
}

// The last deal number and file of each deal-file category.
struct DealCategory {
  // Pairs a key with its setter and getter, so that one reader and one writer can serve all the
  // deal categories.
  const char* key;
  void (*set_ref)(int, const char*);
  bool (*get_ref)(int*, const char**);
};
const DealCategory kDealCategories[] = {
    {"deal_pair", set_deal_pair, get_deal_pair},        {"deal_team", set_deal_team, get_deal_team},
    {"deal_score", set_deal_score_ref, get_deal_score_ref}, {"deal_own", set_deal_own, get_deal_own},
    {"deal_imported", set_deal_imported, get_deal_imported},
};
// Returns null for an unknown key, and the reader and writer below use the result without a test.
// Each row in kRows that names them therefore needs an entry with the same key in kDealCategories.
const DealCategory* find_deal_category(const char* key) {
  for (const DealCategory& c : kDealCategories)
    if (strcmp(c.key, key) == 0) return &c;
  return nullptr;
}
int read_deal_category(const ConfigLine& l, char) {
  // The number comes from the first value and the file from the second, the two parts that
  // write_deal_category joins with a dot, as in 12."name".
  find_deal_category(l.key[1])->set_ref(config_number(l.value1), l.value2);
  return 1;
}
void write_deal_category(const char* key, const ConfigWrite& to) {
  int n = 0;
  const char* file = nullptr;
  // The line is written only if the getter succeeds and gives a file that is neither null nor
  // empty; a number alone is not enough.
  if (find_deal_category(key)->get_ref(&n, &file) && file && file[0])
    append_format(to.out, "general.%s = %d.\"%s\"\n", key, n, file);
}

// The comma expression calls the setter and then yields 1, so the line is accepted whatever the
// number. Many of the short readers below use the same form.
int read_store_nr(const ConfigLine& l, char) { return set_deal_file_store_nr(config_number(l.value1)), 1; }
void write_store_nr(const char*, const ConfigWrite& to) {
  int n = get_deal_file_store_nr();
  if (n > 0) append_format(to.out, "general.deal_file_store_nr = %d\n", n);
}

int read_file_read_mode(const ConfigLine& l, char) {
  return set_file_read_mode(parse_file_read_mode_letter(l.value1[0])), 1;
}
void write_file_read_mode(const char*, const ConfigWrite& to) {
  // Mode 0 writes no line; other modes are written as the letter that the reader parses back.
  if (get_file_read_mode() != 0)
    append_format(to.out, "general.file_read_mode = %c\n", get_file_read_mode_letter(get_file_read_mode()));
}

int read_deal_filter(const ConfigLine& l, char) { return load_deal_filter(l.value1) ? 1 : 0; }
void write_deal_filter(const char*, const ConfigWrite& to) {
  // Starts as an empty string, so the append below stays valid if no filter text is stored.
  char filter[512] = {0};
  save_current_filter("general.deal_filter", filter, sizeof filter);
  *to.out += filter;
}

int read_savestate(const ConfigLine& l, char) { return edit_config().savestate = l.value1[0], 1; }
void write_savestate(const char*, const ConfigWrite& to) {
  // The letter comes from the write request and not from the configuration record that
  // read_savestate fills. Letters other than D and F write no line.
  if (to.savestate == 'D' || to.savestate == 'F') append_format(to.out, "general.savestate = %c\n", to.savestate);
}

int read_analyse_bids(const ConfigLine& l, char) { return set_analyse_bids(config_number(l.value1)), 1; }
int read_analyse_cards(const ConfigLine& l, char) { return set_analyse_cards(config_number(l.value1)), 1; }
int read_book_hands(const ConfigLine& l, char) { return edit_config().is_book_hands = config_number(l.value1), 1; }

// ---------------------------------------------------------------- engines and memory

int read_engine(const ConfigLine& l, char) {
  // The third key word selects the side and the second the task: engine.bidding.E/W = wb5 sets the
  // bidding engine of side 1 to 1. The section has one row without a key, so this function has to
  // check the second word itself.
  int side = config_side_of_key(l.key[2]);
  const char* v = l.value1;
  // Three names share engine 0. An unknown name gives -1, which refuses the line just below.
  int engine = strcmp(v, "zentorn") == 0 || strcmp(v, "zentor1") == 0 || strcmp(v, "zentor2") == 0 ? 0
               : strcmp(v, "wb5") == 0                                                            ? 1
                                                                                                   : -1;
  if (side < 0 || engine < 0) return 0;
  if (strcmp(l.key[1], "playing") == 0) {
    set_engine_playing(side, engine);
  } else if (strcmp(l.key[1], "bidding") == 0) {
    set_engine_bidding(side, engine);
  } else {
    return 0;
  }
  return 1;
}

int read_memory_model(const ConfigLine& l, char origin) { return set_memory_model(config_number(l.value1), origin), 1; }
void write_memory_model(const char*, const ConfigWrite& to) {
  // A partial write leaves out a model that still equals the initial one; CONFIG_WRITE_ALL writes
  // it regardless.
  if (to.mode == CONFIG_WRITE_ALL || get_memory_model() != get_initial_memory_model())
    append_format(to.out, "memory.model = %d\n", get_memory_model());
}
int read_fixpool(const ConfigLine& l, char) { return def_pool_fix((uint32_t)config_number(l.value1)), 1; }

// ---------------------------------------------------------------- preference

// Every preference key that no row names is a flag.
int read_pref_flag(const ConfigLine& l, char) {
  int word;
  uint32_t bit;
  // This row also receives misspelt preference keys, because find_row falls back to it. They are
  // logged and refused here as unknown second keywords.
  if (!find_pref_flag(l.key[1], &word, &bit)) return refuse_unknown_config_key(l);
  bool on = is_config_switch_on(l.value1);
  set_pref_flag(word, bit, on);
  // This flag has the opposite sense to the logging switch: a value of 1 turns game logging off.
  // The flags tested here need a further call because storing the bit alone does not pass the new
  // state on.
  if (word == 0 && bit == PF_NO_LOGGING) set_game_logging(!on);
  if (word == 0 && bit == PF_PBN_LOGGING) set_pbn_logging(on);
  if (word == 0 && (bit == PF_SUIT_SEQ_SHCD || bit == PF_SUIT_SEQ_TRUMP_FIRST)) update_player_boxes();
  return 1;
}
// A flag is written when it differs from the base configuration.
void write_pref_flag(const char* key, const ConfigWrite& to) {
  int word;
  uint32_t bit;
  // The key is null when the bare section name "preference" is requested, which names no single
  // flag to write.
  if (!key || !find_pref_flag(key, &word, &bit)) return;
  bool on = is_pref_flag(word, bit);
  if (on != is_default_pref_flag(word, bit))
    append_format(to.out, "preference.%s = %d\n", key, on ? 1 : 0);
}

// The order is the seat number: north 0, east 1, south 2, west 3. player_name_seat returns the
// index directly as the seat.
const char* const kPlayerNameKeys[4] = {"north_player_name", "east_player_name", "south_player_name",
                                        "west_player_name"};
int player_name_seat(const char* key) {
  // The search stops at 3 without comparing the last name, so any key that is not north, east or
  // south yields west. This is enough because kRows passes only the four listed keys.
  int seat = 0;
  while (seat < 3 && strcmp(kPlayerNameKeys[seat], key) != 0) seat++;
  return seat;
}
int read_player_name(const ConfigLine& l, char) {
  set_player_name(player_name_seat(l.key[1]), l.value1, 'U');
  return 1;
}
void write_player_name(const char* key, const ConfigWrite& to) {
  int seat = player_name_seat(key);
  // Both the mark in the configuration record and the seat's own state must say that a name is set
  // before the line is written.
  if (get_config().player_name_set[seat] && is_player_name_set(seat))
    append_format(to.out, "preference.%s = \"%s\"\n", key, get_player_name(seat, true));
}

int read_delay(const ConfigLine& l, char) { return set_play_delay(config_number(l.value1), 'U'), 1; }
void write_delay(const char*, const ConfigWrite& to) {
  bool locked = false;
  int delay = get_play_delay(&locked);
  // The getter reports through locked whether the delay is fixed, and a delay that is not locked
  // writes no line.
  if (locked) append_format(to.out, "preference.delay = %d\n", delay);
}

int read_bidbox_size(const ConfigLine& l, char) { return edit_config().bidbox_size = l.value1[0], 1; }
void write_bidbox_size(const char*, const ConfigWrite& to) {
  char c = get_config().bidbox_size;
  // Size D stands for the default and is left out, just as position W is below. Only the first
  // character of a value is kept when reading.
  if (c != 'D') append_format(to.out, "preference.bidbox_size = %c\n", c);
}
int read_bidbox_pos(const ConfigLine& l, char) { return edit_config().bidbox_pos = l.value1[0], 1; }
void write_bidbox_pos(const char*, const ConfigWrite& to) {
  char c = get_config().bidbox_pos;
  if (c != 'W') append_format(to.out, "preference.bidbox_pos = %c\n", c);
}

int read_number_step(const ConfigLine& l, char) { return set_number_step(config_number(l.value1)), 1; }
void write_number_step(const char*, const ConfigWrite& to) {
  if (get_number_step() != 0) append_format(to.out, "preference.number_step = %d\n", get_number_step());
}

int read_hint(const ConfigLine& l, char) { return edit_config().prog_hint_nr = config_number(l.value1), 1; }
void write_hint(const char*, const ConfigWrite& to) {
  // Unlike its neighbours this key is written without a condition, so the number is in the output
  // even when it is 0.
  append_format(to.out, "preference.prog_hint_nr = %d\n", get_config().prog_hint_nr);
}

int read_score_for_ew(const ConfigLine& l, char) { return set_score_for_ew(is_config_switch_on(l.value1)), 1; }
void write_score_for_ew(const char*, const ConfigWrite& to) {
  if (get_score_for_ew()) append_format(to.out, "preference.score_for_ew = %d\n", 1);
}

// The mask keeps the stored seat between 0 and 3 whatever the line holds: 2 stays 2, and 6 becomes
// 2 as well.
int read_south_player(const ConfigLine& l, char) { return edit_config().south_player = config_number(l.value1) & 3, 1; }
void write_south_player(const char*, const ConfigWrite& to) {
  int seat = get_config().south_player;
  // Seat 2 is south in the order used by kPlayerNameKeys and needs no line.
  if (seat != 2) append_format(to.out, "preference.south_player = %d\n", seat);
}

// ---------------------------------------------------------------- exchange

ExchangeIdentity& exchange() { return edit_config().exchange; }

int read_exchange_fullname(const ConfigLine& l, char) {
  // The result of store_config_text is passed on, so a text it turns down makes the whole line
  // count as refused.
  return store_config_text(exchange().fullname, sizeof exchange().fullname, l.value1);
}
void write_exchange_fullname(const char*, const ConfigWrite& to) {
  if (exchange().fullname[0]) append_format(to.out, "exchange.fullname = \"%s\"\n", exchange().fullname);
}

int read_exchange_shortname(const ConfigLine& l, char) {
  return store_config_text(exchange().shortname, sizeof exchange().shortname, l.value1);
}
void write_exchange_shortname(const char*, const ConfigWrite& to) {
  if (exchange().shortname[0]) append_format(to.out, "exchange.shortname = \"%s\"\n", exchange().shortname);
}

int read_exchange_pref_seat(const ConfigLine& l, char) { return exchange().pref_seat = config_number(l.value1), 1; }
void write_exchange_pref_seat(const char*, const ConfigWrite& to) {
  if (exchange().pref_seat) append_format(to.out, "exchange.pref_seat = %d\n", exchange().pref_seat);
}

// Shared by authors and partners. The third key word is a position counted from 1:
// exchange.author.3 fills list[2] and sets the count to 3. The count follows the last line read,
// so the lines have to come in ascending order without gaps, which is how the writers below
// produce them.
int read_exchange_list(char list[][EXCHANGE_LONG_MAX + 1], int* count, const ConfigLine& l) {
  int i = config_number(l.key[2]);
  // The range is tested before the text is stored, since list[i - 1] would lie outside the array
  // for 0 or for a number above EXCHANGE_LIST_MAX.
  if (i < 1 || i > EXCHANGE_LIST_MAX || !store_config_text(list[i - 1], EXCHANGE_LONG_MAX + 1, l.value1)) return 0;
  *count = i;
  return 1;
}
int read_exchange_author(const ConfigLine& l, char) {
  return read_exchange_list(exchange().authors, &exchange().author_count, l);
}
int read_exchange_partner(const ConfigLine& l, char) {
  return read_exchange_list(exchange().partners, &exchange().partner_count, l);
}
void write_exchange_author(const char*, const ConfigWrite& to) {
  // The loop index starts at 0 and the key at 1, matching the subtraction in read_exchange_list.
  for (int i = 0; i < exchange().author_count; i++)
    append_format(to.out, "exchange.author.%d = \"%s\"\n", i + 1, exchange().authors[i]);
}
void write_exchange_partner(const char*, const ConfigWrite& to) {
  for (int i = 0; i < exchange().partner_count; i++)
    append_format(to.out, "exchange.partner.%d = \"%s\"\n", i + 1, exchange().partners[i]);
}

int read_exchange_password(const ConfigLine& l, char) {
  ExchangeIdentity& x = exchange();
  // The form of the value decides the path: a sealed one is opened first, anything else is taken
  // as the password itself.
  if (!is_protected_form(l.value1)) {
    // An older file with the password in the clear: the caller rewrites it.
    if (!store_config_text(x.password, sizeof x.password, l.value1)) return 0;
    // Set only after the text was stored, so a refused line does not ask for a rewrite.
    edit_config().exchange_password_clear = true;
    return 1;
  }
  std::string clear;
  // Failure leaves the password in the record unchanged and refuses the line. The log message
  // names the problem but not the value.
  if (!unprotect_secret(l.value1, &clear)) {
    log_message(LOG_SYSERR, "the exchange password cannot be restored for this user\n");
    return 0;
  }
  return store_config_text(x.password, sizeof x.password, clear.c_str());
}
// The password is only ever written sealed.
void write_exchange_password(const char*, const ConfigWrite& to) {
  // An empty password writes no line. If sealing fails, the line is left out and logged, so the
  // clear text is not used as a substitute.
  if (!exchange().password[0]) return;
  std::string sealed;
  if (protect_secret(exchange().password, &sealed))
    append_format(to.out, "exchange.password = \"%s\"\n", sealed.c_str());
  else
    log_message(LOG_SYSERR, "the exchange password cannot be protected and is not stored\n");
}

// ---------------------------------------------------------------- screen

int read_cx(const ConfigLine& l, char) { return edit_config().screen_cx = config_number(l.value1), 1; }
void write_cx(const char*, const ConfigWrite& to) {
  // A width of 0 or less counts as not set and writes no line; the height below follows the same
  // rule.
  if (get_config().screen_cx > 0) append_format(to.out, "screen.cx = %d\n", get_config().screen_cx);
}
int read_cy(const ConfigLine& l, char) { return edit_config().screen_cy = config_number(l.value1), 1; }
void write_cy(const char*, const ConfigWrite& to) {
  if (get_config().screen_cy > 0) append_format(to.out, "screen.cy = %d\n", get_config().screen_cy);
}

int read_cards_pref(const ConfigLine& l, char) {
  edit_config().cards_pref = l.value1[0];
  // While the initial configuration is being read, the value also becomes the base. The writer
  // compares the two, so only a value that departs from the base is written.
  if (is_reading_init_config()) edit_config().base_cards_pref = l.value1[0];
  return 1;
}
void write_cards_pref(const char*, const ConfigWrite& to) {
  if (get_config().cards_pref != get_config().base_cards_pref)
    append_format(to.out, "screen.cards_pref = %c\n", get_config().cards_pref);
}

int read_expl_box_pos(const ConfigLine& l, char) {
  edit_config().expl_box_pos = config_number(l.value1);
  // The base is copied from the converted number, so the later comparison is between two integers.
  if (is_reading_init_config()) edit_config().base_expl_box_pos = edit_config().expl_box_pos;
  return 1;
}
void write_expl_box_pos(const char*, const ConfigWrite& to) {
  if (get_config().expl_box_pos != get_config().base_expl_box_pos)
    append_format(to.out, "screen.expl_box_pos = %d\n", get_config().expl_box_pos);
}

int read_editor_txt(const ConfigLine& l, char) {
  return store_config_text(edit_config().editor_txt, sizeof edit_config().editor_txt, l.value1);
}
void write_editor_txt(const char*, const ConfigWrite& to) {
  // An empty text and the single letter "N" both write no line. For editor_doc the letter with
  // this role is "D".
  if (get_config().editor_txt[0] && strcmp(get_config().editor_txt, "N") != 0)
    append_format(to.out, "screen.editor_txt = \"%s\"\n", get_config().editor_txt);
}
int read_editor_doc(const ConfigLine& l, char) {
  return store_config_text(edit_config().editor_doc, sizeof edit_config().editor_doc, l.value1);
}
void write_editor_doc(const char*, const ConfigWrite& to) {
  if (get_config().editor_doc[0] && strcmp(get_config().editor_doc, "D") != 0)
    append_format(to.out, "screen.editor_doc = \"%s\"\n", get_config().editor_doc);
}

int read_tablemanager(const ConfigLine& l, char) { return edit_config().tablemanager = config_number(l.value1), 1; }

// ---------------------------------------------------------------- directory

// Entries separated by '|' into four slots; an empty entry empties its slot.
void store_list(char slots[4][NETWORK_ENTRY_MAX + 1], const char* value, bool address) {
  // A wholly empty value changes no slot; emptying one takes an empty entry between separators.
  // For example "a:b||c" as an address list gives "a.b", an empty slot and "c", while the fourth
  // slot keeps its content.
  if (!*value) return;
  int i = 0;
  // The index stops the loop after four entries, so anything behind the fourth is ignored.
  for (const char* p = value; i <= 3; i++) {
    size_t len = strcspn(p, "|");
    // An entry that is too long is skipped and its slot keeps the old text. The index still
    // advances, so later entries land in their own slots.
    if (len <= (size_t)NETWORK_ENTRY_MAX) {
      memcpy(slots[i], p, len);
      slots[i][len] = 0;
      if (address)
        for (char* c = slots[i]; *c; c++)
          if (*c == ':') *c = '.';
    }
    // The end of the text is tested before stepping over the separator; otherwise p would move
    // past the closing zero.
    if (!p[len]) break;
    p += len + 1;
  }
}
// The filled slots joined by '|' (':' for '.' in addresses).
void write_list(std::string* out, const char* key, const char slots[4][NETWORK_ENTRY_MAX + 1], bool address) {
  std::string joined;
  for (int i = 0; i < 4; i++) {
    // Empty slots are passed over without a separator, so "a", empty, "c" is written as "a|c".
    if (!slots[i][0]) continue;
    if (!joined.empty()) joined += '|';
    // Turns the dots that store_list put into addresses back into colons. Phone numbers are copied
    // unchanged.
    for (const char* p = slots[i]; *p; p++) joined += (address && *p == '.') ? ':' : *p;
  }
  if (!joined.empty()) append_format(out, "directory.%s = %s\n", key, joined.c_str());
}

int read_network_addr(const ConfigLine& l, char) { return store_list(edit_config().network_addr, l.value1, true), 1; }
void write_network_addr(const char*, const ConfigWrite& to) {
  write_list(to.out, "network_addr", get_config().network_addr, true);
}
int read_network_phonenum(const ConfigLine& l, char) {
  return store_list(edit_config().network_phonenum, l.value1, false), 1;
}
void write_network_phonenum(const char*, const ConfigWrite& to) {
  write_list(to.out, "network_phonenum", get_config().network_phonenum, false);
}

int read_install(const ConfigLine& l, char) { return edit_config().install_method = l.value1[0], 1; }
int read_userdir(const ConfigLine& l, char) { return edit_config().store_in_userdir = config_number(l.value1), 1; }
int read_help_dir(const ConfigLine& l, char) { return set_help_dir(l.value1), 1; }

// ---------------------------------------------------------------- sections of one line

int read_language(const ConfigLine& l, char) { return set_language(l.value1, l.value2[0] ? l.value2 : nullptr), 1; }
int read_monitor(const ConfigLine& l, char) {
  // The third and fourth key words are optional and reach the handler as null when absent.
  return handle_monitor(l.key[1], config_key_or_null(l, 2), config_key_or_null(l, 3), l.value1) ? 1 : 0;
}

// A null writer makes a key read-only. A row with a null key takes whatever its section does not
// name elsewhere, and its place in the table does not matter because find_row prefers an exact
// key. Such a row with refuse_config_line rejects other keys without a message, while a section
// lacking one, such as general or directory, has them logged as unknown. Rows with
// accept_config_line let a line pass without effect.
const ConfigKey kRows[] = {
    {"language", nullptr, read_language, nullptr},
    {"general", "role", read_role, write_role},
    {"general", "view", read_view, write_view},
    {"general", "cheating", read_cheating, write_cheating},
    {"general", "deal_file", accept_config_line, nullptr},
    {"general", "deal_pair", read_deal_category, write_deal_category},
    {"general", "deal_team", read_deal_category, write_deal_category},
    {"general", "deal_score", read_deal_category, write_deal_category},
    {"general", "deal_own", read_deal_category, write_deal_category},
    {"general", "deal_imported", read_deal_category, write_deal_category},
    {"general", "deal_file_origin", accept_config_line, nullptr},
    {"general", "deal_file_store_nr", read_store_nr, write_store_nr},
    {"general", "file_read_mode", read_file_read_mode, write_file_read_mode},
    {"general", "deal_filter", read_deal_filter, write_deal_filter},
    {"general", "savestate", read_savestate, write_savestate},
    {"general", "analyse_bids", read_analyse_bids, nullptr},
    {"general", "analyse_cards", read_analyse_cards, nullptr},
    {"general", "is_book_hands", read_book_hands, nullptr},
    {"engine", nullptr, read_engine, nullptr},
    {"memory", "model", read_memory_model, write_memory_model},
    {"memory", "fixpool", read_fixpool, nullptr},
    {"memory", nullptr, refuse_config_line, nullptr},
    {"preference", nullptr, read_pref_flag, write_pref_flag},
    {"preference", "north_player_name", read_player_name, write_player_name},
    {"preference", "east_player_name", read_player_name, write_player_name},
    {"preference", "south_player_name", read_player_name, write_player_name},
    {"preference", "west_player_name", read_player_name, write_player_name},
    {"preference", "delay", read_delay, write_delay},
    {"preference", "bidbox_size", read_bidbox_size, write_bidbox_size},
    {"preference", "bidbox_pos", read_bidbox_pos, write_bidbox_pos},
    {"preference", "number_step", read_number_step, write_number_step},
    {"preference", "prog_hint_nr", read_hint, write_hint},
    {"preference", "score_for_ew", read_score_for_ew, write_score_for_ew},
    {"preference", "south_player", read_south_player, write_south_player},
    {"exchange", "fullname", read_exchange_fullname, write_exchange_fullname},
    {"exchange", "password", read_exchange_password, write_exchange_password},
    {"exchange", "shortname", read_exchange_shortname, write_exchange_shortname},
    {"exchange", "pref_seat", read_exchange_pref_seat, write_exchange_pref_seat},
    {"exchange", "author", read_exchange_author, write_exchange_author},
    {"exchange", "partner", read_exchange_partner, write_exchange_partner},
    {"exchange", nullptr, refuse_config_line, nullptr},
    {"train", nullptr, accept_config_line, nullptr},
    {"screen", "cx", read_cx, write_cx},
    {"screen", "cy", read_cy, write_cy},
    {"screen", "cards_pref", read_cards_pref, write_cards_pref},
    {"screen", "expl_box_pos", read_expl_box_pos, write_expl_box_pos},
    {"screen", "editor_txt", read_editor_txt, write_editor_txt},
    {"screen", "editor_doc", read_editor_doc, write_editor_doc},
    {"screen", "tablemanager", read_tablemanager, nullptr},
    {"screen", nullptr, refuse_config_line, nullptr},
    {"screen_owl", nullptr, accept_config_line, nullptr},
    {"screen_fmx", nullptr, accept_config_line, nullptr},
    {"directory", "install_method", read_install, nullptr},
    {"directory", "store_in_userdir", read_userdir, nullptr},
    {"directory", "help_dir", read_help_dir, nullptr},
    {"directory", "network_addr", read_network_addr, write_network_addr},
    {"directory", "network_phonenum", read_network_phonenum, write_network_phonenum},
    {"startfile", nullptr, accept_config_line, nullptr},
    {"Monitor", nullptr, read_monitor, nullptr},
};

}  // namespace

// Lies outside the unnamed namespace so that other code can put it in the list for
// set_config_tables; the rows above are found only through that list.
const ConfigKeyTable files_config_keys = make_config_key_table(kRows);
