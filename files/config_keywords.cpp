#include <cctype>
#include <cstdlib>
#include <cstring>

#include "app/config_services.h"
#include "bidding/config_services.h"
#include "core/auction.h"
#include "core/driver_state.h"
#include "core/game/deal_source.h"
#include "core/game/game_driver.h"
#include "core/game/startup.h"
#include "core/game_state.h"
#include "core/help.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/play_delay.h"
#include "core/pools.h"
#include "core/score.h"
#include "core/window_hooks.h"
#include "files/bidding_systems.h"
#include "files/config_record.h"
#include "files/config_writer.h"
#include "files/deal_filter.h"
#include "files/deal_generator.h"
#include "files/deal_reader.h"
#include "files/game_log.h"
#include "files/secret_store.h"
#include "net/config_services.h"
#include "play/config_services.h"
#include "table/config_services.h"

namespace {

ConfigRecord default_record() {
  ConfigRecord r;
  memset(&r, 0, sizeof r);
  r.bidbox_size = 'D';
  r.bidbox_pos = 'W';
  r.south_player = 2;
  r.cards_pref = r.base_cards_pref = 'B';
  r.install_method = 'C';
  r.savestate = '0';
  return r;
}

}  // namespace

ConfigRecord config_record = default_record();

namespace {

typedef int (*Handler)(const ConfigLine& l, char origin);
struct KeyRow {
  const char* key;
  Handler handler;
};

bool is_switch_on(const char* value) { return strcmp(value, "1") == 0; }
int number(const char* value) { return atoi(value); }
// The key slot after the last key holds "=": such a key counts as absent.
const char* key_or_null(const ConfigLine& l, int i) { return strcmp(l.key[i], "=") == 0 ? nullptr : l.key[i]; }
int side_of_key(const char* key) { return key[0] == 'N' ? 0 : key[0] == 'E' ? 1 : -1; }

bool store_text(char* field, size_t size, const char* value) {
  if (strlen(value) >= size) return false;
  strcpy(field, value);
  return true;
}

int dispatch(const KeyRow* rows, size_t count, const char* key, const ConfigLine& l, char origin,
             bool report_unknown) {
  for (size_t i = 0; i < count; i++)
    if (strcmp(rows[i].key, key) == 0) return rows[i].handler(l, origin);
  if (report_unknown) log_message(LOG_SYSERR, "--- unknown second keyword <%s>\n", key);
  return 0;
}
#define DISPATCH(rows, key, l, origin, report) \
  dispatch(rows, sizeof rows / sizeof rows[0], key, l, origin, report)

int accept(const ConfigLine&, char) { return 1; }

// ---------------------------------------------------------------- general

int general_gmode(const ConfigLine& l, char) {
  int mode = parse_game_mode_letter(l.value1[0]);
  if (mode == 1 || mode == 2) enter_game_mode(mode);
  return 1;
}

int general_role(const ConfigLine& l, char origin) {
  if (is_closed_room_instance()) return 1;
  int seat = seat_letter_to_index(l.key[2][0]);
  int kind = parse_player_type_letter(l.value1[0]);
  if (seat > 3 || kind > 2) return 0;
  set_player_type(seat, kind, origin);
  return 1;
}

int general_view(const ConfigLine& l, char) {
  int seat = seat_letter_to_index(l.key[2][0]);
  int view = parse_view_letter(l.value1[0]);
  if (seat > 3 || view > 2) return 0;
  set_seat_view(seat, view);
  return 1;
}

int general_cheating(const ConfigLine& l, char) {
  int mode = parse_cheating_letter(l.value1[0]);
  if (get_game_mode() == 1 || mode > 6) return 0;
  set_cheating_mode(mode, 'U');
  return 1;
}

int general_deal_number(const ConfigLine& l, char) {
  set_deal_number(number(l.value1) & 0xffff, number(l.value2) & 0xffff);
  return 1;
}

int general_deal_pair(const ConfigLine& l, char) { return set_deal_pair(number(l.value1), l.value2), 1; }
int general_deal_team(const ConfigLine& l, char) { return set_deal_team(number(l.value1), l.value2), 1; }
int general_deal_score(const ConfigLine& l, char) { return set_deal_score_ref(number(l.value1), l.value2), 1; }
int general_deal_own(const ConfigLine& l, char) { return set_deal_own(number(l.value1), l.value2), 1; }
int general_deal_imported(const ConfigLine& l, char) {
  return set_deal_imported(number(l.value1), l.value2), 1;
}

int general_deal_source(const ConfigLine& l, char) {
  bool closed = is_closed_room_instance();
  char state = config_record.savestate;
  set_default_next_deal(l.value1, state != 'D' && !closed, state == '0' && !closed);
  return 1;
}

int general_prev_deal_source(const ConfigLine& l, char) { return set_prev_deal_ref(l.value1), 1; }
int general_store_nr(const ConfigLine& l, char) { return set_deal_file_store_nr(number(l.value1)), 1; }
int general_file_read_mode(const ConfigLine& l, char) {
  return set_file_read_mode(parse_file_read_mode_letter(l.value1[0])), 1;
}

int general_scoring(const ConfigLine& l, char origin) {
  int kind = parse_scoring_letter(l.value1[0], false);
  if (kind > 2) return 0;
  set_scoring_kind(kind, origin);
  return 1;
}

int general_comparison(const ConfigLine& l, char origin) {
  set_comparison(parse_comparison_letter(l.value1[0]), origin);
  set_comparison_params(number(l.value2), number(l.value2));
  return 1;
}

int general_deal_filter(const ConfigLine& l, char) { return load_deal_filter(l.value1) ? 1 : 0; }
int general_savestate(const ConfigLine& l, char) { return config_record.savestate = l.value1[0], 1; }
int general_analyse_bids(const ConfigLine& l, char) { return set_analyse_bids(number(l.value1)), 1; }
int general_analyse_cards(const ConfigLine& l, char) { return set_analyse_cards(number(l.value1)), 1; }
int general_book_hands(const ConfigLine& l, char) { return config_record.is_book_hands = number(l.value1), 1; }

const KeyRow kGeneral[] = {
    {"gmode", general_gmode}, {"role", general_role}, {"view", general_view},
    {"cheating", general_cheating}, {"deal_file", accept}, {"deal_number", general_deal_number},
    {"deal_pair", general_deal_pair}, {"deal_team", general_deal_team},
    {"deal_score", general_deal_score}, {"deal_own", general_deal_own},
    {"deal_imported", general_deal_imported}, {"deal_file_origin", accept},
    {"deal_source", general_deal_source}, {"prev_deal_source", general_prev_deal_source},
    {"deal_file_store_nr", general_store_nr}, {"file_read_mode", general_file_read_mode},
    {"scoring", general_scoring}, {"comparison", general_comparison},
    {"deal_filter", general_deal_filter}, {"savestate", general_savestate},
    {"analyse_bids", general_analyse_bids}, {"analyse_cards", general_analyse_cards},
    {"is_book_hands", general_book_hands},
};

// ---------------------------------------------------------------- engines

int do_engine(const ConfigLine& l, char) {
  int side = side_of_key(l.key[2]);
  const char* v = l.value1;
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

int do_memory(const ConfigLine& l, char origin) {
  const char* item = l.key[1];
  int n = number(l.value1);
  if (strcmp(item, "model") == 0) {
    set_memory_model(n, origin);
  } else if (strcmp(item, "fixpool") == 0) {
    def_pool_fix((uint32_t)n);
  } else if (strcmp(item, "vars") == 0) {
    set_max_rule_vars(n);
  } else if (strcmp(item, "states") == 0) {
    set_max_rule_states(n);
  } else if (strcmp(item, "bid_ids") != 0) {
    return 0;
  }
  return 1;
}

int do_strength(const ConfigLine& l, char origin) {
  int side = side_of_key(l.key[1]);
  if (side < 0) return 0;
  if (!l.value2[0]) {
    parse_play_strength(side, l.value1, 9, origin);
  } else {
    play_strength record = {number(l.value1), number(l.value2), -1, -1, 9, 0};
    set_play_strength(side, &record, origin);
  }
  return 1;
}

int do_bidsimul(const ConfigLine& l, char origin) {
  int side = side_of_key(l.key[1]);
  if (side < 0) return 0;
  char c = l.value1[0] ? l.value1[1] : 0;
  set_bidsimul_mode(side, c == 'f' ? 1 : c == 'x' ? 2 : 0, origin);
  return 1;
}

// ---------------------------------------------------------------- preference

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

const char* const kPlayerNameKeys[4] = {"north_player_name", "east_player_name", "south_player_name",
                                        "west_player_name"};

int preference_delay(const ConfigLine& l, char) { return set_play_delay(number(l.value1), 'U'), 1; }
int preference_bidbox_size(const ConfigLine& l, char) { return config_record.bidbox_size = l.value1[0], 1; }
int preference_bidbox_pos(const ConfigLine& l, char) { return config_record.bidbox_pos = l.value1[0], 1; }
int preference_number_step(const ConfigLine& l, char) { return set_number_step(number(l.value1)), 1; }
int preference_hint(const ConfigLine& l, char) { return config_record.prog_hint_nr = number(l.value1), 1; }
int preference_score_for_ew(const ConfigLine& l, char) { return set_score_for_ew(is_switch_on(l.value1)), 1; }
int preference_south_player(const ConfigLine& l, char) {
  return config_record.south_player = number(l.value1) & 3, 1;
}

const KeyRow kPreference[] = {
    {"delay", preference_delay}, {"bidbox_size", preference_bidbox_size},
    {"bidbox_pos", preference_bidbox_pos}, {"number_step", preference_number_step},
    {"prog_hint_nr", preference_hint}, {"score_for_ew", preference_score_for_ew},
    {"south_player", preference_south_player},
};

int set_flag_line(const FlagRow& f, const ConfigLine& l) {
  bool on = is_switch_on(l.value1);
  set_pref_flag(f.word, f.bit, on);
  switch (f.bit | (f.word ? 0x80000000u : 0)) {
    case PF_NO_LOGGING: set_game_logging(!on); break;
    case PF_PBN_LOGGING: set_pbn_logging(on); break;
    case PF_SUIT_SEQ_SHCD:
    case PF_SUIT_SEQ_TRUMP_FIRST: update_player_boxes(); break;
    case PF_MOVED_CARDS:
      if (l.value2[0]) set_moved_cards_speed(number(l.value2), 'C');
      break;
  }
  return 1;
}

int do_preference(const ConfigLine& l, char origin) {
  const char* key = l.key[1];
  for (const FlagRow& f : kFlags)
    if (strcmp(f.name, key) == 0) return set_flag_line(f, l);
  for (int seat = 0; seat < 4; seat++) {
    if (strcmp(kPlayerNameKeys[seat], key) == 0) {
      set_player_name(seat, l.value1, 'U');
      return 1;
    }
  }
  return DISPATCH(kPreference, key, l, origin, true);
}

// ---------------------------------------------------------------- conventions

int do_conv(const ConfigLine& l, char) {
  const char* key = l.key[1];
  int side = side_of_key(l.key[2]);
  bool known = strcmp(key, "bidding") == 0 || strcmp(key, "lead") == 0 || strcmp(key, "signals") == 0;
  if (!known) {
    log_message(LOG_SYSERR, "--- unknown second keyword <%s>\n", key);
    return 0;
  }
  if (side < 0) return 0;
  if (strcmp(key, "bidding") == 0) return load_pair_bidding_system(side, l.value1, false);
  if (strcmp(key, "signals") == 0) return parse_signal_conv(side, l.value1) ? 1 : 0;
  const char* kind = key_or_null(l, 3);
  if (!kind) return parse_lead_conv(side, 0, l.value1) && parse_lead_conv(side, 1, l.value1) ? 1 : 0;
  if (kind[0] != 'S' && kind[0] != 'N') return 0;
  return parse_lead_conv(side, kind[0] == 'N' ? 1 : 0, l.value1) ? 1 : 0;
}

// ---------------------------------------------------------------- exchange

int exchange_list(char list[][EXCHANGE_LONG_MAX + 1], int* count, const ConfigLine& l) {
  int i = number(l.key[2]);
  if (i < 1 || i > EXCHANGE_LIST_MAX || !store_text(list[i - 1], EXCHANGE_LONG_MAX + 1, l.value1)) return 0;
  *count = i;
  return 1;
}

int do_exchange(const ConfigLine& l, char) {
  ExchangeIdentity& x = config_record.exchange;
  const char* key = l.key[1];
  if (strcmp(key, "fullname") == 0) return store_text(x.fullname, sizeof x.fullname, l.value1);
  if (strcmp(key, "shortname") == 0) return store_text(x.shortname, sizeof x.shortname, l.value1);
  if (strcmp(key, "pref_seat") == 0) return x.pref_seat = number(l.value1), 1;
  if (strcmp(key, "author") == 0) return exchange_list(x.authors, &x.author_count, l);
  if (strcmp(key, "partner") == 0) return exchange_list(x.partners, &x.partner_count, l);
  if (strcmp(key, "password") != 0) return 0;
  if (!is_protected_form(l.value1)) {
    // An older file with the password in the clear: the caller rewrites it.
    if (!store_text(x.password, sizeof x.password, l.value1)) return 0;
    config_record.exchange_password_clear = true;
    return 1;
  }
  std::string clear;
  if (!unprotect_secret(l.value1, &clear)) {
    log_message(LOG_SYSERR, "the exchange password cannot be restored for this user\n");
    return 0;
  }
  return store_text(x.password, sizeof x.password, clear.c_str());
}

// ---------------------------------------------------------------- parameter, screen, directory

int do_parameter(const ConfigLine& l, char) {
  const char* key = l.key[1];
  if (key[0] == 'F') return load_param_file(l.value1), 1;
  int side = strcmp(key, "N") == 0 ? 0 : strcmp(key, "E") == 0 ? 1 : -1;
  const char* name = key_or_null(l, 2);
  if (side < 0 || !name) return 0;
  set_one_param_value(side, name, number(l.value1));
  return 1;
}

int screen_cx(const ConfigLine& l, char) { return config_record.screen_cx = number(l.value1), 1; }
int screen_cy(const ConfigLine& l, char) { return config_record.screen_cy = number(l.value1), 1; }
int screen_cards_pref(const ConfigLine& l, char) {
  config_record.cards_pref = l.value1[0];
  if (is_reading_init_config()) config_record.base_cards_pref = l.value1[0];
  return 1;
}
int screen_expl_box_pos(const ConfigLine& l, char) {
  config_record.expl_box_pos = number(l.value1);
  if (is_reading_init_config()) config_record.base_expl_box_pos = config_record.expl_box_pos;
  return 1;
}
int screen_editor_txt(const ConfigLine& l, char) {
  return store_text(config_record.editor_txt, sizeof config_record.editor_txt, l.value1);
}
int screen_editor_doc(const ConfigLine& l, char) {
  return store_text(config_record.editor_doc, sizeof config_record.editor_doc, l.value1);
}
int screen_bidhelpitem(const ConfigLine& l, char) {
  const char* item = l.key[2];
  // "w9?" applies on the 95 family only, "wx?" on the NT family only.
  if ((item[0] == 'w' || item[0] == 'W') && (item[1] == '9' || item[1] == 'x' || item[1] == 'X')) {
    if (!item[2]) return 0;
    bool for_nt = item[1] != '9';
    if (for_nt != is_nt_platform()) return 1;
    item += 3;
  }
  return set_bidhelpitem(number(item), l.value1, l.value2) ? 1 : 0;
}
int screen_product_info(const ConfigLine& l, char) { return set_product_info(l.value1, l.value2) ? 1 : 0; }
int screen_tablemanager(const ConfigLine& l, char) { return config_record.tablemanager = number(l.value1), 1; }
int screen_skip_strength(const ConfigLine& l, char) {
  config_record.skip_init_playing_strength = number(l.value1);
  set_skip_init_playing_strength(config_record.skip_init_playing_strength);
  return 1;
}

const KeyRow kScreen[] = {
    {"cx", screen_cx}, {"cy", screen_cy}, {"cards_pref", screen_cards_pref},
    {"expl_box_pos", screen_expl_box_pos}, {"editor_txt", screen_editor_txt},
    {"editor_doc", screen_editor_doc}, {"bidhelpitem", screen_bidhelpitem},
    {"product_info", screen_product_info}, {"tablemanager", screen_tablemanager},
    {"skip_init_playing_strength", screen_skip_strength},
};

// Entries separated by '|' into four slots; an empty entry empties its slot.
void store_list(char slots[4][NETWORK_ENTRY_MAX + 1], const char* value, bool address) {
  if (!*value) return;
  int i = 0;
  for (const char* p = value; i <= 3; i++) {
    size_t len = strcspn(p, "|");
    if (len <= (size_t)NETWORK_ENTRY_MAX) {
      memcpy(slots[i], p, len);
      slots[i][len] = 0;
      if (address)
        for (char* c = slots[i]; *c; c++)
          if (*c == ':') *c = '.';
    }
    if (!p[len]) break;
    p += len + 1;
  }
}

int directory_install(const ConfigLine& l, char) { return config_record.install_method = l.value1[0], 1; }
int directory_userdir(const ConfigLine& l, char) { return config_record.store_in_userdir = number(l.value1), 1; }
int directory_help(const ConfigLine& l, char) { return set_help_dir(l.value1), 1; }
int directory_logo(const ConfigLine& l, char) { return set_logo_name(l.value1), 1; }
int directory_suffix(const ConfigLine& l, char) { return set_bidrule_suffix(l.value1, 0), 1; }
int directory_lang_bidid(const ConfigLine& l, char) { return set_lang_bidid(l.value1[0]), 1; }
int directory_addr(const ConfigLine& l, char) { return store_list(config_record.network_addr, l.value1, true), 1; }
int directory_phone(const ConfigLine& l, char) {
  return store_list(config_record.network_phonenum, l.value1, false), 1;
}
int directory_port(const ConfigLine& l, char) { return set_used_tcp_port(number(l.value1)), 1; }

const KeyRow kDirectory[] = {
    {"install_method", directory_install}, {"store_in_userdir", directory_userdir},
    {"help_dir", directory_help}, {"logo", directory_logo}, {"logo2", accept},
    {"bidrule_suffix", directory_suffix}, {"lang_bidid", directory_lang_bidid},
    {"network_addr", directory_addr}, {"network_phonenum", directory_phone},
    {"tcp_port", directory_port},
};

// ---------------------------------------------------------------- first keys

int do_language(const ConfigLine& l, char) { return set_language(l.value1, l.value2[0] ? l.value2 : nullptr), 1; }
int do_is_init_config(const ConfigLine& l, char) {
  if (number(l.value1) == 0 && get_first_run_state() == 0) set_first_run_state(2);
  return 1;
}
int do_general(const ConfigLine& l, char origin) { return DISPATCH(kGeneral, l.key[1], l, origin, true); }
int do_screen(const ConfigLine& l, char origin) { return DISPATCH(kScreen, l.key[1], l, origin, false); }
int do_directory(const ConfigLine& l, char origin) { return DISPATCH(kDirectory, l.key[1], l, origin, true); }
int do_monitor(const ConfigLine& l, char) {
  return handle_monitor(l.key[1], key_or_null(l, 2), key_or_null(l, 3), l.value1) ? 1 : 0;
}
int do_colorfile(const ConfigLine& l, char) { return load_color_file(l.value1), 1; }

const KeyRow kFirstKeys[] = {
    {"language", do_language}, {"is_init_config", do_is_init_config}, {"general", do_general},
    {"engine", do_engine}, {"memory", do_memory}, {"strength", do_strength}, {"bidsimul", do_bidsimul},
    {"preference", do_preference}, {"conv", do_conv}, {"convention", do_conv}, {"exchange", do_exchange},
    {"parameter", do_parameter}, {"train", accept}, {"screen", do_screen}, {"screen_owl", accept},
    {"screen_fmx", accept}, {"directory", do_directory}, {"startfile", accept}, {"Monitor", do_monitor},
    {"colorfile", do_colorfile},
};

// Most-recently-used list: the name moves or goes to the front.
int add_to_list(char list[][EXCHANGE_LONG_MAX + 1], int* count, const char* name) {
  size_t len = name ? strlen(name) : 0;
  if (len == 0 || len > (size_t)EXCHANGE_LONG_MAX) return 0;
  if (*count > 0 && strcmp(list[0], name) == 0) return 1;
  int at = *count < EXCHANGE_LIST_MAX ? *count : EXCHANGE_LIST_MAX - 1;
  for (int i = 0; i < *count; i++) {
    if (strcmp(list[i], name) == 0) {
      at = i;
      break;
    }
  }
  if (at == *count) (*count)++;
  for (int i = at; i > 0; i--) strcpy(list[i], list[i - 1]);
  strcpy(list[0], name);
  return save_exchange_identity();
}

}  // namespace

int process_config_line(const ConfigLine& line) {
  char origin = config_origin();
  for (const KeyRow& row : kFirstKeys)
    if (strcmp(row.key, line.key[0]) == 0) return row.handler(line, origin);
  log_message(LOG_SYSERR, "--- unknown first keyword <%s>\n", line.key[0]);
  return 0;
}

void reset_config_record() {
  config_record = default_record();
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

char get_install_method() { return config_record.install_method; }
char get_savestate() { return config_record.savestate; }
void reset_savestate() { config_record.savestate = '0'; }
int get_screen_cx() { return config_record.screen_cx; }
int get_screen_cy() { return config_record.screen_cy; }
void set_screen_cx(int cx) { config_record.screen_cx = cx; }
void set_screen_cy(int cy) { config_record.screen_cy = cy; }
char get_cards_pref() { return config_record.cards_pref; }
void set_cards_pref(char c) { config_record.cards_pref = c; }
int get_expl_box_pos() { return config_record.expl_box_pos; }
void set_expl_box_pos(int pos) { config_record.expl_box_pos = pos; }
const char* get_editor_txt() {
  if (!config_record.editor_txt[0]) strcpy(config_record.editor_txt, "N");
  return config_record.editor_txt;
}
void set_editor_txt(const char* command) {
  store_text(config_record.editor_txt, sizeof config_record.editor_txt, command ? command : "");
}
const char* get_editor_doc() {
  if (!config_record.editor_doc[0]) strcpy(config_record.editor_doc, "D");
  return config_record.editor_doc;
}
void set_editor_doc(const char* command) {
  store_text(config_record.editor_doc, sizeof config_record.editor_doc, command ? command : "");
}
int get_screen_tablemanager() { return config_record.tablemanager; }
char get_bidbox_size() { return config_record.bidbox_size; }
void set_bidbox_size(char c) { config_record.bidbox_size = c; }
char get_bidbox_pos() { return config_record.bidbox_pos; }
int get_prog_hint_nr() { return config_record.prog_hint_nr; }
void set_prog_hint_nr(int n) { config_record.prog_hint_nr = n; }
int get_is_book_hands() { return config_record.is_book_hands; }
const char* get_network_addr(int index) {
  if (index < 0 || index > 3 || !config_record.network_addr[index][0]) return nullptr;
  return config_record.network_addr[index];
}
void set_network_addr(int index, const char* text) {
  if (index < 0 || index > 3 || !text) return;
  store_text(config_record.network_addr[index], NETWORK_ENTRY_MAX + 1, text);
}
const char* get_network_phonenum(int index) {
  if (index < 0 || index > 3 || !config_record.network_phonenum[index][0]) return nullptr;
  return config_record.network_phonenum[index];
}
bool has_own_ip_address() { return config_record.own_ip_address[0] != 0; }
const char* get_own_ip_address() { return config_record.own_ip_address; }
void set_own_ip_address(const char* address) {
  store_text(config_record.own_ip_address, sizeof config_record.own_ip_address, address ? address : "");
}
const char* get_exchange_fullname() { return config_record.exchange.fullname; }
const char* get_exchange_password() { return config_record.exchange.password; }
void set_exchange_password(const char* password) {
  store_text(config_record.exchange.password, sizeof config_record.exchange.password, password ? password : "");
}

bool is_player_name_set(int seat) {
  const char* seat_name = get_seat_name(seat > 3 ? 255 : seat);
  return strcmp(seat > 3 ? "??" : get_player_name(seat, false), seat_name) != 0;
}

const char* get_player_name(int seat, bool underscores) {
  static char out[PLAYER_NAME_MAX + 1];
  if (seat < 0 || seat > 3) return "??";
  if (!config_record.player_names[seat][0]) return get_seat_name(seat);
  strcpy(out, config_record.player_names[seat]);
  if (underscores)
    for (char* p = out; *p; p++)
      if (*p == ' ') *p = '_';
  return out;
}

void set_player_name(int seat, const char* name, char origin) {
  if (seat < 0 || seat > 3 || !name || strlen(name) > (size_t)PLAYER_NAME_MAX) return;
  char text[PLAYER_NAME_MAX + 1];
  strcpy(text, name);
  for (char* p = text; *p; p++)
    if (*p == '_') *p = ' ';
  if (!text[0] || strcmp(text, get_seat_name(seat)) == 0) {
    config_record.player_names[seat][0] = 0;
    config_record.player_name_set[seat] = false;
    return;
  }
  strcpy(config_record.player_names[seat], text);
  if (origin == 'U') config_record.player_name_set[seat] = true;
}

int add_exchange_author(const char* name) {
  return add_to_list(config_record.exchange.authors, &config_record.exchange.author_count, name);
}
int add_exchange_partner(const char* name) {
  return add_to_list(config_record.exchange.partners, &config_record.exchange.partner_count, name);
}

int get_south_player() {
  if (is_pref_flag(0, PF_NORTH_TO_SOUTH)) {
    int north = get_player_type(0), south = get_player_type(2);
    if ((north == 0 && south != 0) || (north == 0 && south == 0 && get_lent_type_seat() == 0) ||
        (north == 1 && south == 1 && get_declarer() == 2))
      return 0;
  }
  return config_record.south_player;
}
