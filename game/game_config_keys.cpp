// The keys of the deal sources and the start-up: the match-control lines
// that follow the current deal source, and the first-run mark.
#include "game/game_config_keys.h"

#include <string>

#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/match_table.h"
#include "core/score.h"
#include "files/config_record.h"
#include "files/deal_generator.h"
#include "game/deal_source.h"
#include "game/game_driver.h"
#include "game/startup.h"

namespace {

// The game mode with what a change of mode brings (the deal source).
int read_gmode(const ConfigLine& l, char) {
  int mode = parse_game_mode_letter(l.value1[0]);
  if (mode == 1 || mode == 2) enter_game_mode(mode);
  return 1;
}
void write_gmode(const char*, const ConfigWrite& to) {
  int mode = get_game_mode();
  if (mode != 1 && mode != 2) return;
  std::string name = get_game_mode_name(mode);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  append_format(to.out, "general.gmode = %s\n", name.c_str());
}

int read_is_init_config(const ConfigLine& l, char) {
  if (config_number(l.value1) == 0 && get_first_run_state() == 0) set_first_run_state(2);
  return 1;
}

int read_deal_number(const ConfigLine& l, char) {
  set_deal_number(config_number(l.value1) & 0xffff, config_number(l.value2) & 0xffff);
  return 1;
}
// The deal-file categories and the generator's next start are brought up to
// date from the current deal first.
void write_deal_number(const char*, const ConfigWrite& to) {
  save_prev_deal_ref(false);
  int series = 0, number = 0;
  get_deal_number(&series, &number);
  append_format(to.out, "general.deal_number = %d.%d\n", series, number);
}

int read_deal_source(const ConfigLine& l, char) {
  bool closed = is_closed_room_instance();
  char state = get_config().savestate;
  set_default_next_deal(l.value1, state != 'D' && !closed, state == '0' && !closed);
  return 1;
}
void write_deal_source(const char*, const ConfigWrite& to) {
  char reference[512] = {0};
  get_deal_source(reference, sizeof reference);
  append_format(to.out, "general.deal_source = \"%s\"\n", reference);
}

int read_prev_deal_source(const ConfigLine& l, char) { return set_prev_deal_ref(l.value1), 1; }
void write_prev_deal_source(const char*, const ConfigWrite& to) {
  const char* prev = get_prev_deal_ref();
  if (prev && prev[0]) append_format(to.out, "general.prev_deal_source = \"%s\"\n", prev);
}

// The match file holds no scoring or comparison for an entered deal or a
// start-parameter file.
bool source_keeps_scoring() {
  int source = get_deal_source(nullptr, 0);
  return source != DSRC_ENTERED && source != DSRC_PARAM_FILE;
}

int read_scoring(const ConfigLine& l, char origin) {
  int kind = parse_scoring_letter(l.value1[0], false);
  if (kind > 2) return 0;
  set_scoring_kind(kind, origin);
  return 1;
}
void write_scoring(const char*, const ConfigWrite& to) {
  if (source_keeps_scoring() && get_scoring_kind() != get_initial_scoring_kind())
    append_format(to.out, "general.scoring = %s\n", get_scoring_name(get_scoring_kind(), false));
}

int read_comparison(const ConfigLine& l, char origin) {
  set_comparison(parse_comparison_letter(l.value1[0]), origin);
  set_comparison_params(config_number(l.value2), config_number(l.value2));
  return 1;
}
// A score table compares by its own kind; a match saved for the closed room
// counts its boards from the first result.
void write_comparison(const char*, const ConfigWrite& to) {
  if (!source_keeps_scoring()) return;
  int comparison = get_deal_source(nullptr, 0) == DSRC_SCORE_TABLE ? 2 : get_comparison();
  int param = get_comparison_param();
  if (to.savestate == 'C') param -= count_boards_first_result();
  append_format(to.out, "general.comparison = %s.%d\n", get_comparison_keyword(comparison), param);
}

const ConfigKey kRows[] = {
    {"general", "gmode", read_gmode, write_gmode},
    {"is_init_config", nullptr, read_is_init_config, nullptr},
    {"general", "deal_number", read_deal_number, write_deal_number},
    {"general", "deal_source", read_deal_source, write_deal_source},
    {"general", "prev_deal_source", read_prev_deal_source, write_prev_deal_source},
    {"general", "scoring", read_scoring, write_scoring},
    {"general", "comparison", read_comparison, write_comparison},
};

}  // namespace

const ConfigKeyTable game_config_keys = make_config_key_table(kRows);
