// The result of the deal on the table entered with its origin.
#include "game/result_entry.h"

#include <cstdio>

#include "core/game_state.h"
#include "core/match_table.h"
#include "core/network_hooks.h"
#include "core/score.h"
#include "files/config_record.h"
#include "files/game_log.h"
#include "game/deal_source.h"

namespace {

// Network seats are judged by the same rule as local ones.
bool plays_at_table(int kind) { return kind == KIND_HUMAN || kind == KIND_EXTERN; }

}  // namespace

void make_result_origin(ResultOrigin* out) {
  *out = ResultOrigin();
  // One call both fills in the deal source text and tells its kind.
  out->from_score_table = get_deal_source(out->deal_source, sizeof out->deal_source) == DSRC_SCORE_TABLE;
  make_game_log_path(out->log_path);
  out->log_line = get_log_board_line();
  out->net_game = net_play::in_network_game();
  for (int seat = 0; seat < 4; seat++) {
    int kind = get_player_type(seat);
    // A seat needs a human or extern player here or on the network to get a name; for other seats
    // the name stays empty.
    if (!plays_at_table(kind) && !plays_at_table(net_play::network_player_kind(seat))) continue;
    const char* name = nullptr;
    if (is_player_name_set(seat))
      name = get_player_name(seat, false);
    else if (seat == SOUTH && kind == KIND_HUMAN)
      name = get_exchange_fullname();
    if (name) snprintf(out->names[seat], sizeof out->names[seat], "%s", name);
  }
}

int enter_deal_result(byte vulnerable, int tricks) {
  ResultOrigin origin;
  make_result_origin(&origin);
  BoardReport report;
  int score = enter_to_match_table(vulnerable, tricks, false, &origin, &report);
  // The report is filled in by the match table; mode 0 means that none is due and nothing is sent.
  if (report.mode) net_play::send_board_report(report.mode, report.text);
  return score;
}
