// The state a table test starts from: the platform for tests, the
// installation folder, and the game core, colours, fonts, texts, logs,
// window hooks and preferences reset; no play delay, IMP scoring, and the
// table's pauses skipped.
#pragma once
#include "core/auction.h"
#include "core/card_table.h"
#include "core/driver_state.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/play_delay.h"
#include "core/preferences.h"
#include "core/score.h"
#include "core/window_hooks.h"
#include "platform/application.h"
#include "table/colors.h"
#include "table/fonts.h"
#include "table/table_window.h"

inline void reset_table_test_state() {
  owl::platform_init_for_tests();
  set_install_dir(ZB_ROOT_DIR);
  reset_named_colors();
  reset_text_fonts();
  reset_language_state();
  reset_log_state();
  reset_window_hooks();
  reset_game_state();
  reset_driver_state();
  reset_card_table_state();
  reset_auction_state();
  reset_pref_flags();
  set_play_delay(0, 'U');
  set_scoring_kind(SCORING_IMP, 'P');
  set_table_sleep([](int) {});
}
