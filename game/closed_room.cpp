// The closed room: starting it and reading its results.
#include "game/closed_room.h"

#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/score.h"
#include "core/window_hooks.h"
#include "files/config_writer.h"
#include "files/deal_reader.h"
#include "files/game_log.h"

// Called for each new deal, so the guards make repeated calls cheap: nothing happens in the closed
// room's own process, once the room is open, or when the comparison is not 0.
void open_closed_room() {
  if (is_closed_room_instance() || is_closed_room_open() || get_comparison() != 0) return;
  save_closed_room_config();
  save_match_state('C');
  request_closed_room_start(get_log_number());
  char path[PATH_MAX_LEN];
  make_closed_room_log_path(path);
  set_closed_room_opened(path);
}

void report_closed_room_deal(int deal) {
  // A local copy goes to the reader by address and is then stored back, so the next call continues
  // from wherever the reader left it.
  int line = get_closed_room_line();
  log_message(LOG_DEBUG, "-- report_closed_room_deal %d (line %d)\n", deal, line);
  const char* path = get_closed_room_result_path();
  if (!path[0]) return;
  read_second_result_deal(path, &line);
  set_closed_room_line(line);
}

void count_new_deal() {
  count_down_deal_counters();
  open_closed_room();
}
