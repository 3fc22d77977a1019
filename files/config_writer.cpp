/*
 * Writes settings back to files as "key = value" lines. Lists of key names fix which keys go into
 * which text and in what order; write_keys passes each name to write_config_key, and a finished
 * text goes to write_config_text, which replaces the file as a whole. A snapshot of the
 * configuration text, taken after loading and saving, serves to tell whether something has
 * changed. Base configuration lines are stored one at a time through set_init_config_line instead.
 */
#include "files/config_writer.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/version.h"
#include "files/bidding_systems.h"
#include "files/config_keys.h"
#include "files/config_reader.h"
#include "files/config_record.h"

namespace {

const char* const CONFIG_VERSION = PROGRAM_VERSION;
std::string snapshot;
bool has_snapshot = false;

// The lines of each file, in the order they are written.
const char* const kConfigKeys[] = {
    "general.gmode", "general.role", "general.cheating", "preference.north_player_name",
    "preference.east_player_name", "preference.south_player_name", "preference.west_player_name",
    "preference.south_player", "general.view", "memory.model", "strength", "bidsimul", "conv.bidding",
    "conv.lead", "conv.signals"};
// is_outside_config_allowed accepts these keys and the conv keys below. A key added to either list
// must be allowed there as well, or the receiver of a conventions text refuses its line.
const char* const kEngineKeys[] = {"memory.model", "strength", "bidsimul"};
const char* const kConvKeys[] = {"conv.bidding", "conv.lead", "conv.signals"};
const char* const kPreferenceKeys[] = {
    "preference.delay", "preference.SC_pass", "preference.SC_bids", "preference.SC_forced", "preference.SC_all",
    "preference.take_forced", "preference.show_alert", "preference.show_self_alert", "preference.show_stop",
    "preference.switch_ns_hands", "preference.north_to_south", "preference.bidding_start_west",
    "preference.bidding_start_south", "preference.may_ask", "preference.bidbox_size", "preference.bidbox_pos",
    "preference.no_logging", "preference.pbn_logging", "preference.suit_seq_shcd",
    "preference.suit_seq_trump_first", "preference.display_inv_cards", "preference.autosave_prefs",
    "preference.ask_before_autosave_prefs", "preference.number_step", "preference.display_ns_hands_as_arc",
    "preference.enhance_color", "preference.enhance_contrast", "preference.enhance_frame",
    "preference.prog_hint_nr", "preference.show_vuln", "preference.verified_display",
    "preference.score_for_ew", "preference.moved_cards", "preference.verbose_network_messages",
    "preference.sound_method_2", "preference.show_progress_bar", "preference.warn_wrong_bid",
    "preference.warn_weak_bid", "preference.warn_different_bid", "preference.warn_bidlist_also",
    "preference.warn_wrong_defense", "preference.warn_weak_card", "preference.warn_wrong_signal",
    "preference.show_team_tricks", "preference.show_ns_score", "preference.bidinfo_all",
    "preference.bidinfo_opps", "preference.bidinfo_pass_also", "preference.herz_statt_coeur",
    "preference.no_symbols", "directory.network_addr", "directory.network_phonenum", "directory.tcp_port",
    "screen.cx", "screen.cy", "screen.cards_pref", "screen.expl_box_pos", "screen.editor_txt",
    "screen.editor_doc", "colorfile"};
const char* const kMatchKeys[] = {
    "general.savestate", "general.deal_number", "general.deal_pair", "general.deal_team", "general.deal_score",
    "general.deal_own", "general.deal_imported", "general.prev_deal_source", "general.deal_file_store_nr",
    "general.deal_source", "general.file_read_mode", "general.scoring", "general.comparison",
    "general.deal_filter"};
const char* const kExchangeKeys[] = {"exchange.fullname", "exchange.password", "exchange.shortname",
                                     "exchange.pref_seat", "exchange.author", "exchange.partner"};
// The lines a first run stores in the base configuration.
const char* const kInitKeys[] = {"memory.model", "strength"};

template <size_t N>
void write_keys(const char* const (&names)[N], ConfigWriteMode mode, std::string* out, char savestate = '0') {
  for (const char* name : names) write_config_key(name, ConfigWrite{out, mode, savestate});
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

// The root must agree with kDataRoot in config_reader.cpp, which reads these files back.
void data_path(char* out, const char* file) { snprintf(out, PATH_MAX_LEN, ".%s", file); }

// Sets each "key = value" line in the base configuration; answers how many
// were stored.
int store_init_lines(const std::string& lines) {
  // For "memory.model = 3" and "strength = 5" on two lines there are two calls, and the answer is
  // 2 if both writes work. Each call rewrites the whole base file.
  int stored = 0;
  size_t at = 0;
  while (at < lines.size()) {
    size_t end = lines.find('\n', at);
    if (end == std::string::npos) end = lines.size();
    std::string line = lines.substr(at, end - at);
    size_t equals = line.find(" = ");
    if (equals != std::string::npos)
      stored += set_init_config_line(line.substr(0, equals).c_str(), line.c_str() + equals + 3);
    at = end + 1;
  }
  return stored;
}

}  // namespace

bool write_config_text(const char* path, const std::string& text) {
  // Every missing folder level of the path is made first.
  char folder[PATH_MAX_LEN];
  snprintf(folder, sizeof folder, "%s", path);
  // For "./CONFIG/B-AUTO.CFB" this makes "." and then "./CONFIG"; the part after the last slash is
  // the file and is left alone. Starting at the second character keeps a leading slash from giving
  // an empty folder name.
  for (char* p = strchr(folder + 1, '/'); p; p = strchr(p + 1, '/')) {
    *p = 0;
    make_dirs(folder);
    *p = '/';
  }
  return write_file_atomic(path, text.data(), text.size());
}

void write_engine_config_lines(std::string* out, bool all) {
  write_keys(kEngineKeys, all ? CONFIG_WRITE_ALL : CONFIG_WRITE_CHANGED, out);
}

void write_network_config_lines(std::string* out, bool phone) {
  write_config_key(phone ? "directory.network_phonenum" : "directory.network_addr",
                   ConfigWrite{out, CONFIG_WRITE_CHANGED, '0'});
}

std::string build_config_text(const char* description, bool with_header, bool to_auto) {
  std::string out;
  // Header lines start with '#' or '.', so read_config_file skips them; the description is picked
  // up by read_file_description.
  append_format(&out, "# %s configuration file\n\n", PRODUCT_NAME);
  append_format(&out, ".version = %s\n", CONFIG_VERSION);
  if (with_header)
    append_format(&out, ".description.%s = \"%s\"\n\n", get_language_key(get_language()), description ? description : "");
  // The same pair of calls surrounds the reading of these files in read_config_file, so both sides
  // must keep it.
  begin_file_language();
  write_keys(kConfigKeys, to_auto ? CONFIG_WRITE_STATE : CONFIG_WRITE_CHANGED, &out);
  end_file_language();
  return out;
}

// Modes 1, 2 and 10 only take, compare and drop the snapshot. Modes 0, 8 and 9 write to the given
// file or, without one, to the automatic file, except that mode 8 then writes nothing. Afterwards
// 0 takes a new snapshot and 9 drops it. Only mode 2 can answer anything but 0, so the answer
// tells nothing about a write.
int save_config_file(FILE* file, const char* description, int mode) {
  switch (mode) {
    case 1:
      snapshot = build_config_text(nullptr, false, false);
      has_snapshot = true;
      return 0;
    case 2:
      // The text must be built with the same arguments as in mode 1, or it would differ without a
      // change. Without a snapshot the answer is 1.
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
    // A failed write returns before the snapshot is renewed, so the change still counts as
    // unsaved.
    if (!write_config_text(path, text)) return 0;
  } else if (file) {
    fwrite(text.data(), 1, text.size(), file);
  }
  // Built anew because the saved text has a header and may use another write mode.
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
  write_keys(kPreferenceKeys, CONFIG_WRITE_CHANGED, &out);
  end_file_language();
  return out;
}

bool save_preferences() {
  char path[PATH_MAX_LEN];
  make_prefer_config_path(path);
  std::string text = build_preferences_text();
  // An identical file is left untouched. The version line is part of the comparison, so a new
  // program version alone causes a rewrite.
  if (file_exists(path) && read_whole(path) == text) return true;
  return write_config_text(path, text);
}

int save_match_state(char letter) {
  // These sessions write nothing and still answer 1, so 0 means a failed write.
  if (get_game_mode() == 1 || is_net_client_session()) return 1;
  begin_file_language();
  std::string out;
  append_format(&out, "# %s match control file\n", PRODUCT_NAME);
  append_format(&out, ".version = %s\n\n", CONFIG_VERSION);
  append_format(&out, ".date = %s\n\n", format_date(nullptr, 'L'));
  write_keys(kMatchKeys, CONFIG_WRITE_CHANGED, &out, letter);
  end_file_language();
  char path[PATH_MAX_LEN];
  data_path(path, CONFIG_FILE_MATCH);
  return write_config_text(path, out) ? 1 : 0;
}

void build_conv_config_text(char* out, int size, bool with_strength) {
  std::string text;
  begin_file_language();
  if (with_strength) write_keys(kEngineKeys, CONFIG_WRITE_ALL, &text);
  write_keys(kConvKeys, CONFIG_WRITE_ALL, &text);
  end_file_language();
  // A text longer than size - 1 is cut. apply_config_text handles only lines with their newline,
  // so a line cut in the middle is not applied there.
  snprintf(out, size, "%s", text.c_str());
}

bool save_closed_room_config() {
  if (get_game_mode() == 1) return true;
  char path[PATH_MAX_LEN];
  // A closed-room instance reads this file in place of the automatic one; see load_config_files.
  data_path(path, CONFIG_FILE_CLOSED);
  return write_config_text(path, build_config_text("for closed room", true, false));
}

bool store_init_language(int language) { return set_init_config_line("language", get_language_key(language)); }

// A null or empty suffix removes the line from the base configuration.
bool store_init_bidrule_suffix(const char* suffix) {
  return set_init_config_line("directory.bidrule_suffix", suffix);
}

int store_init_config(bool keep_user_files) {
  begin_file_language();
  save_default_bidding_systems(true, true);
  std::string lines;
  write_keys(kInitKeys, CONFIG_WRITE_ALL, &lines);
  int written = store_init_lines(lines);
  bool init_line = set_init_config_line("is_init_config", "1");
  written += init_line;
  // Both files are read after the base configuration and would put their older values over the
  // lines just stored.
  if (!keep_user_files) {
    char path[PATH_MAX_LEN];
    make_auto_config_path(path);
    delete_file(path);
    make_prefer_config_path(path);
    delete_file(path);
  }
  end_file_language();
  // Bit 0 needs four stored lines: three from kInitKeys and the is_init_config line give 0x101,
  // while one failed line from kInitKeys gives 0x100. A change to kInitKeys may change this count.
  return (init_line ? 0x100 : 0) | (written == 4 ? 1 : 0);
}

int save_exchange_identity() {
  std::string out;
  write_keys(kExchangeKeys, CONFIG_WRITE_CHANGED, &out);
  char path[PATH_MAX_LEN];
  data_path(path, CONFIG_FILE_EXCHANGE);
  if (!write_config_text(path, out)) return 0;
  // Cleared only after a successful write, so a failure keeps the note that the file needs
  // rewriting.
  edit_config().exchange_password_clear = false;
  return 1;
}
