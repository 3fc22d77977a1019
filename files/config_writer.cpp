#include "files/config_writer.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "bidding/config_services.h"
#include "core/fileutil.h"
#include "core/game/deal_source.h"
#include "core/game/startup.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/match_table.h"
#include "core/play_delay.h"
#include "core/pools.h"
#include "core/score.h"
#include "core/window_hooks.h"
#include "files/bidding_systems.h"
#include "files/config_reader.h"
#include "files/config_record.h"
#include "files/deal_filter.h"
#include "files/deal_generator.h"
#include "files/deal_reader.h"
#include "files/secret_store.h"
#include "net/config_services.h"
#include "play/config_services.h"
#include "table/config_services.h"

namespace {

const char* const CONFIG_VERSION = "17.1";
const char* const PRODUCT_NAME = "Zentor Bridge";
std::string snapshot;
bool has_snapshot = false;

std::string trimmed(const char* text) {
  std::string s(text ? text : "");
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void add_flag(std::string* out, const char* name) {
  int word;
  uint32_t bit;
  if (!find_pref_flag(name, &word, &bit)) return;
  bool on = is_pref_flag(word, bit);
  if (on != is_default_pref_flag(word, bit)) append_format(out, "preference.%s = %d\n", name, on ? 1 : 0);
}

void add_flags(std::string* out, const char* const* names, size_t count) {
  for (size_t i = 0; i < count; i++) add_flag(out, names[i]);
}

const char* const kSideNames[2] = {"N/S", "E/W"};
const char* const kBidsimulNames[3] = {"auto", "off", "ext"};
const char* const kPlayerNameKeys[4] = {"north_player_name", "east_player_name", "south_player_name",
                                        "west_player_name"};

std::string strength_text(int side, char letter) {
  char buffer[128] = {0};
  const play_strength* record = get_play_strength(side, letter);
  if (!record) return std::string();
  return format_play_strength(buffer, record, 1, ',');
}

std::string read_whole(const char* path) {
  std::string text;
  FILE* f;
  if (!file_exists(path) || !open_file(&f, path, "rb", false)) return text;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  fclose(f);
  return text;
}

void data_path(char* out, const char* file) { snprintf(out, PATH_MAX_LEN, ".%s", file); }

}  // namespace

bool write_config_text(const char* path, const std::string& text) {
  // Every missing folder level of the path is made first.
  char folder[PATH_MAX_LEN];
  snprintf(folder, sizeof folder, "%s", path);
  for (char* p = strchr(folder + 1, '/'); p; p = strchr(p + 1, '/')) {
    *p = 0;
    make_dirs(folder);
    *p = '/';
  }
  return write_file_atomic(path, text.data(), text.size());
}

void write_engine_config_lines(std::string* out, bool all) {
  if (all || get_memory_model() != get_initial_memory_model()) append_format(out, "memory.model = %d\n", get_memory_model());
  for (int side = 0; side < 2; side++) {
    std::string current = strength_text(side, 'U');
    if (all || current != strength_text(side, 'I'))
      append_format(out, "strength.%s = %s\n", kSideNames[side], current.c_str());
  }
  for (int side = 0; side < 2; side++) {
    int mode = get_bidsimul_mode(side);
    if (all || mode != get_initial_bidsimul_mode(side))
      append_format(out, "bidsimul.%s = %s\n", kSideNames[side], kBidsimulNames[mode >= 0 && mode <= 2 ? mode : 0]);
  }
}

void write_network_config_lines(std::string* out, bool phone) {
  std::string joined;
  for (int i = 0; i < 4; i++) {
    const char* entry = phone ? config_record.network_phonenum[i] : config_record.network_addr[i];
    if (!entry[0]) continue;
    if (!joined.empty()) joined += '|';
    for (const char* p = entry; *p; p++) joined += (!phone && *p == '.') ? ':' : *p;
  }
  if (!joined.empty())
    append_format(out, "directory.%s = %s\n", phone ? "network_phonenum" : "network_addr", joined.c_str());
}

std::string build_config_text(const char* description, bool with_header, bool to_auto) {
  std::string out;
  append_format(&out, "# %s configuration file\n\n", PRODUCT_NAME);
  append_format(&out, ".version = %s\n", CONFIG_VERSION);
  if (with_header)
    append_format(&out, ".description.%s = \"%s\"\n\n", get_language_key(get_language()), description ? description : "");
  begin_file_language();
  char buffer[3000];
  int mode = get_game_mode();
  if (mode == 1) {
    append_format(&out, "general.gmode = %s\n", trimmed(get_game_mode_name(1)).c_str());
    for (int seat = 0; seat < 4; seat++)
      if (get_player_type(seat) != 1)
        append_format(&out, "general.role.%s = %s\n", get_seat_name(seat), get_player_type_name(get_player_type(seat)));
  } else {
    if (mode == 2) append_format(&out, "general.gmode = %s\n", trimmed(get_game_mode_name(2)).c_str());
    buffer[0] = 0;
    write_role_config_lines("general.role", buffer, sizeof buffer);
    out += buffer;
    if (get_cheating_mode() != 0)
      append_format(&out, "general.cheating = %s\n", trimmed(get_cheating_name(get_cheating_mode())).c_str());
  }
  for (int seat = 0; seat < 4; seat++)
    if (config_record.player_name_set[seat] && is_player_name_set(seat))
      append_format(&out, "preference.%s = \"%s\"\n", kPlayerNameKeys[seat], get_player_name(seat, true));
  if (config_record.south_player != 2) append_format(&out, "preference.south_player = %d\n", config_record.south_player);
  buffer[0] = 0;
  write_view_config_lines("general.view", buffer, sizeof buffer);
  out += buffer;
  write_engine_config_lines(&out, false);
  if (to_auto)
    save_default_bidding_systems(true, true);
  else
    write_bidsys_config_lines("conv.bidding", &out, false);
  buffer[0] = 0;
  write_lead_conv_config("conv.lead", buffer, false);
  out += buffer;
  buffer[0] = 0;
  write_signal_conv_config("conv.signals", buffer, false);
  out += buffer;
  end_file_language();
  return out;
}

int save_config_file(FILE* file, const char* description, int mode) {
  switch (mode) {
    case 1:
      snapshot = build_config_text(nullptr, false, false);
      has_snapshot = true;
      return 0;
    case 2:
      return !has_snapshot || build_config_text(nullptr, false, false) != snapshot;
    case 10:
      snapshot.clear();
      has_snapshot = false;
      return 0;
    case 0:
    case 8:
    case 9:
      break;
    default:
      return 0;
  }
  bool to_auto = !file && mode != 8;
  std::string text = build_config_text(description, true, to_auto);
  if (to_auto) {
    char path[PATH_MAX_LEN];
    make_auto_config_path(path);
    if (!write_config_text(path, text)) return 0;
  } else if (file) {
    fwrite(text.data(), 1, text.size(), file);
  }
  if (mode == 0) save_config_file(nullptr, nullptr, 1);
  if (mode == 9) save_config_file(nullptr, nullptr, 10);
  return 0;
}

bool is_config_changed() { return save_config_file(nullptr, nullptr, 2) != 0; }

bool save_user_config_file(const char* name, const char* description) {
  char path[PATH_MAX_LEN];
  make_user_config_path(path, name);
  if (!write_config_text(path, build_config_text(description, true, false))) return false;
  save_config_file(nullptr, nullptr, 1);
  return true;
}

std::string build_preferences_text() {
  std::string out;
  append_format(&out, "# %s - stored preferences\n", PRODUCT_NAME);
  append_format(&out, ".version = %s\n\n", CONFIG_VERSION);
  begin_file_language();
  bool locked = false;
  int delay = get_play_delay(&locked);
  if (locked) append_format(&out, "preference.delay = %d\n", delay);
  static const char* const kFirst[] = {"SC_pass", "SC_bids", "SC_forced", "SC_all", "take_forced",
                                       "show_alert", "show_self_alert", "show_stop", "switch_ns_hands",
                                       "north_to_south", "bidding_start_west", "bidding_start_south",
                                       "may_ask"};
  add_flags(&out, kFirst, sizeof kFirst / sizeof *kFirst);
  if (config_record.bidbox_size != 'D') append_format(&out, "preference.bidbox_size = %c\n", config_record.bidbox_size);
  if (config_record.bidbox_pos != 'W') append_format(&out, "preference.bidbox_pos = %c\n", config_record.bidbox_pos);
  static const char* const kSecond[] = {"no_logging", "pbn_logging", "suit_seq_shcd", "suit_seq_trump_first",
                                        "display_inv_cards", "autosave_prefs", "ask_before_autosave_prefs"};
  add_flags(&out, kSecond, sizeof kSecond / sizeof *kSecond);
  if (get_number_step() != 0) append_format(&out, "preference.number_step = %d\n", get_number_step());
  static const char* const kThird[] = {"display_ns_hands_as_arc", "enhance_color", "enhance_contrast",
                                       "enhance_frame"};
  add_flags(&out, kThird, sizeof kThird / sizeof *kThird);
  append_format(&out, "preference.prog_hint_nr = %d\n", config_record.prog_hint_nr);
  static const char* const kFourth[] = {"show_vuln", "verified_display"};
  add_flags(&out, kFourth, sizeof kFourth / sizeof *kFourth);
  if (get_score_for_ew()) append_format(&out, "preference.score_for_ew = %d\n", 1);
  bool moved = is_pref_flag(0, PF_MOVED_CARDS);
  if (moved != is_default_pref_flag(0, PF_MOVED_CARDS) ||
      get_moved_cards_speed(false) != get_moved_cards_speed(true))
    append_format(&out, "preference.moved_cards = %d.%d\n", moved ? 1 : 0, get_moved_cards_speed(false));
  static const char* const kFifth[] = {"verbose_network_messages", "sound_method_2", "show_progress_bar",
                                       "warn_wrong_bid", "warn_weak_bid", "warn_different_bid",
                                       "warn_bidlist_also", "warn_wrong_defense", "warn_weak_card",
                                       "warn_wrong_signal", "show_team_tricks", "show_ns_score",
                                       "bidinfo_all", "bidinfo_opps", "bidinfo_pass_also",
                                       "herz_statt_coeur", "no_symbols"};
  add_flags(&out, kFifth, sizeof kFifth / sizeof *kFifth);
  write_network_config_lines(&out, false);
  write_network_config_lines(&out, true);
  bool default_port = true;
  int port = get_used_tcp_port(&default_port);
  if (!default_port) append_format(&out, "directory.tcp_port = %d\n", port);
  if (config_record.screen_cx > 0) append_format(&out, "screen.cx = %d\n", config_record.screen_cx);
  if (config_record.screen_cy > 0) append_format(&out, "screen.cy = %d\n", config_record.screen_cy);
  if (config_record.cards_pref != config_record.base_cards_pref)
    append_format(&out, "screen.cards_pref = %c\n", config_record.cards_pref);
  if (config_record.expl_box_pos != config_record.base_expl_box_pos)
    append_format(&out, "screen.expl_box_pos = %d\n", config_record.expl_box_pos);
  if (config_record.editor_txt[0] && strcmp(config_record.editor_txt, "N") != 0)
    append_format(&out, "screen.editor_txt = \"%s\"\n", config_record.editor_txt);
  if (config_record.editor_doc[0] && strcmp(config_record.editor_doc, "D") != 0)
    append_format(&out, "screen.editor_doc = \"%s\"\n", config_record.editor_doc);
  const char* scheme = get_color_scheme_name();
  if (scheme && scheme[0]) append_format(&out, "colorfile = %s\n", scheme);
  end_file_language();
  return out;
}

bool save_preferences() {
  char path[PATH_MAX_LEN];
  make_prefer_config_path(path);
  std::string text = build_preferences_text();
  if (file_exists(path) && read_whole(path) == text) return true;
  return write_config_text(path, text);
}

int save_match_state(char letter) {
  if (get_game_mode() == 1 || is_net_client_session()) return 1;
  begin_file_language();
  std::string out;
  append_format(&out, "# %s match control file\n", PRODUCT_NAME);
  append_format(&out, ".version = %s\n\n", CONFIG_VERSION);
  append_format(&out, ".date = %s\n\n", format_date(nullptr, 'L'));
  if (letter == 'D' || letter == 'F') append_format(&out, "general.savestate = %c\n", letter);
  save_prev_deal_ref(false);
  int series = 0, number = 0;
  get_deal_number(&series, &number);
  append_format(&out, "general.deal_number = %d.%d\n", series, number);
  static const struct {
    const char* key;
    bool (*get)(int*, const char**);
  } kCategories[] = {{"deal_pair", get_deal_pair}, {"deal_team", get_deal_team},
                     {"deal_score", get_deal_score_ref}, {"deal_own", get_deal_own},
                     {"deal_imported", get_deal_imported}};
  for (const auto& c : kCategories) {
    int n = 0;
    const char* file = nullptr;
    if (c.get(&n, &file) && file && file[0]) append_format(&out, "general.%s = %d.\"%s\"\n", c.key, n, file);
  }
  const char* prev = get_prev_deal_ref();
  if (prev && prev[0]) append_format(&out, "general.prev_deal_source = \"%s\"\n", prev);
  if (get_deal_file_store_nr() > 0) append_format(&out, "general.deal_file_store_nr = %d\n", get_deal_file_store_nr());
  char reference[512] = {0};
  int source = get_deal_source(reference);
  append_format(&out, "general.deal_source = \"%s\"\n", reference);
  if (get_file_read_mode() != 0)
    append_format(&out, "general.file_read_mode = %c\n", get_file_read_mode_letter(get_file_read_mode()));
  if (source != 3 && source != 4) {
    if (get_scoring_kind() != get_initial_scoring_kind())
      append_format(&out, "general.scoring = %s\n", get_scoring_name(get_scoring_kind(), false));
    int comparison = source == 2 ? 2 : get_comparison();
    int param = get_comparison_param();
    if (letter == 'C') param -= count_boards_first_result();
    append_format(&out, "general.comparison = %s.%d\n", get_comparison_keyword(comparison), param);
  }
  char filter[512] = {0};
  save_current_filter("general.deal_filter", filter, sizeof filter);
  out += filter;
  end_file_language();
  char path[PATH_MAX_LEN];
  data_path(path, CONFIG_FILE_MATCH);
  return write_config_text(path, out) ? 1 : 0;
}

void build_conv_config_text(char* out, int size, bool with_strength) {
  std::string text;
  begin_file_language();
  if (with_strength) write_engine_config_lines(&text, true);
  write_bidsys_config_lines("conv.bidding", &text, true);
  char buffer[3000] = {0};
  write_lead_conv_config("conv.lead", buffer, true);
  text += buffer;
  buffer[0] = 0;
  write_signal_conv_config("conv.signals", buffer, true);
  text += buffer;
  end_file_language();
  snprintf(out, size, "%s", text.c_str());
}

bool save_closed_room_config() {
  if (get_game_mode() == 1) return true;
  char path[PATH_MAX_LEN];
  data_path(path, CONFIG_FILE_CLOSED);
  return write_config_text(path, build_config_text("for closed room", true, false));
}

bool store_init_language(int language) { return set_init_config_line("language", get_language_key(language)); }

bool store_init_bidrule_suffix(const char* suffix) {
  return set_init_config_line("directory.bidrule_suffix", suffix);
}

int store_init_config() {
  begin_file_language();
  save_default_bidding_systems(true, true);
  char model[16];
  snprintf(model, sizeof model, "%d", get_memory_model());
  int written = 0;
  written += set_init_config_line("memory.model", model);
  written += set_init_config_line("strength.N/S", strength_text(0, 'U').c_str());
  written += set_init_config_line("strength.E/W", strength_text(1, 'U').c_str());
  bool init_line = set_init_config_line("is_init_config", "1");
  written += init_line;
  if (get_first_run_state() != 2) {
    char path[PATH_MAX_LEN];
    make_auto_config_path(path);
    delete_file(path);
    make_prefer_config_path(path);
    delete_file(path);
  }
  end_file_language();
  return (init_line ? 0x100 : 0) | (written == 4 ? 1 : 0);
}

int save_exchange_identity() {
  const ExchangeIdentity& x = config_record.exchange;
  std::string out;
  if (x.fullname[0]) append_format(&out, "exchange.fullname = \"%s\"\n", x.fullname);
  if (x.password[0]) {
    std::string sealed;
    if (protect_secret(x.password, &sealed))
      append_format(&out, "exchange.password = \"%s\"\n", sealed.c_str());
    else
      log_message(LOG_SYSERR, "the exchange password cannot be protected and is not stored\n");
  }
  if (x.shortname[0]) append_format(&out, "exchange.shortname = \"%s\"\n", x.shortname);
  if (x.pref_seat) append_format(&out, "exchange.pref_seat = %d\n", x.pref_seat);
  for (int i = 0; i < x.author_count; i++) append_format(&out, "exchange.author.%d = \"%s\"\n", i + 1, x.authors[i]);
  for (int i = 0; i < x.partner_count; i++) append_format(&out, "exchange.partner.%d = \"%s\"\n", i + 1, x.partners[i]);
  char path[PATH_MAX_LEN];
  data_path(path, CONFIG_FILE_EXCHANGE);
  if (!write_config_text(path, out)) return 0;
  config_record.exchange_password_clear = false;
  return 1;
}
