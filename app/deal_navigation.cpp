// Where the deals come from: the samples of a pair and a team match, a
// match against the closed room, a lesson file; a change of source starts
// it again from its first deal. The session guard keeps the deal while a
// remote seat is due.
#include "app/game_controller.h"
#include "core/auction.h"
#include "game/deal_source.h"
#include "game/game_driver.h"
#include "core/game_state.h"
#include "core/score.h"
#include "core/tricks.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "files/deal_generator.h"
#include "files/deal_reader.h"

bool GameController::session_guard_refuses() {
  if (get_net_session() != 2) return false;
  if (get_gstat() == GSTAT_AUCTION && get_player_type(get_bidder()) != KIND_COMPUTER) {
    port_.message(367);
    return true;
  }
  if (get_gstat() == GSTAT_PLAY) {
    int card;
    int due = is_trick_complete() ? get_trick_winner(get_trick_number(), &card) : get_seat_to_play();
    if (valid_seat(due) && get_player_type(due) == KIND_EXTERN) {
      port_.message(368);
      return true;
    }
  }
  return false;
}

void GameController::restart_source() {
  source_started = false;
  close_game_windows(true);
  refresh_play_window();
  update_status_bar();
  port_.invalidate_play_window();
  port_.post_command(CM_NEXT_DEAL);
}

namespace {

// A sample match: the file's next deal when it is the source already, else
// the remembered position in it or its first deal.
bool use_sample(int kind, int scoring, const char* default_file) {
  bool already = get_deal_source(nullptr, 0) == DSRC_FILE && get_deal_file_kind() == kind;
  set_file_read_mode(0);
  set_scoring_kind(scoring, 'P');
  set_comparison(1, 'P');
  if (already) return false;
  int number = 0;
  const char* file = nullptr;
  bool stored = kind == SAMPLE_PAIR ? get_deal_pair(&number, &file) : get_deal_team(&number, &file);
  if (stored && file && *file)
    set_deal_bdl(file, number + 1, kind);
  else
    set_deal_bdl(default_file, 0, kind);
  clear_score_tables();
  redraw_score_windows();
  return true;
}

}  // namespace

void GameController::CmPairSample() {
  if (use_sample(SAMPLE_PAIR, SCORING_MP, PAIR_SAMPLE_FILE))
    restart_source();
  else
    port_.post_command(CM_NEXT_DEAL);
}

void GameController::CmTeamSample() {
  if (use_sample(SAMPLE_TEAM, SCORING_IMP, TEAM_SAMPLE_FILE))
    restart_source();
  else
    port_.post_command(CM_NEXT_DEAL);
}

void GameController::CmClosedRoomMatch() {
  if (get_deal_source(nullptr, 0) != DSRC_GENERATOR)
    set_generated_deal_start((int)get_deal_series(), (int)get_deal_number_in_series());
  set_scoring_kind(SCORING_IMP, 'P');
  set_comparison(0, 'P');
  if (get_comparison_param() == 0) set_comparison_params(CLOSED_ROOM_MATCH_BOARDS, CLOSED_ROOM_MATCH_BOARDS);
  clear_score_tables();
  redraw_score_windows();
  restart_source();
}

void GameController::UseLessonFile(const char* path, int number, int read_mode) {
  set_deal_bdl(path, number, 1);
  set_file_read_mode(read_mode);
  set_scoring_kind(SCORING_MP, 'P');
  set_comparison(2, 'P');
  clear_score_tables();
  redraw_score_windows();
  restart_source();
}

void GameController::UseDealFile(const char* path, int number, int kind, int read_mode, int comparison) {
  set_comparison(comparison, 'P');
  set_deal_bdl(path, number, kind);
  set_file_read_mode(read_mode);
  close_closed_room_if_open();
  clear_score_tables();
  redraw_score_windows();
  set_gstat(GSTAT_NO_DEAL);
  restart_source();
}

void GameController::UseScoreSheet(const char* path, int entry) {
  set_deal_score(path, entry);
  close_closed_room_if_open();
  set_gstat(GSTAT_NO_DEAL);
  restart_source();
}

void GameController::StartNewMatch(int boards) {
  set_generated_deal_start(0, 0);
  set_scoring_kind(SCORING_IMP, 'P');
  set_comparison(2, 'P');
  set_comparison_params(boards, boards);
  clear_score_tables();
  redraw_score_windows();
  restart_source();
}
