/*
 * Connects the settings commands of the menu to the functions that open their dialogs. Each
 * handler asks the application for its main window when the command arrives and uses it as the
 * parent. The game mode command does more: it may run an installed follow-up and then redraws the
 * play window.
 */
#include "dialogs/settings_commands.h"

#include "dialogs/check_options_dialog.h"
#include "dialogs/game_mode_dialog.h"
#include "dialogs/language_dialog.h"
#include "dialogs/lead_conv_dialog.h"
#include "dialogs/monitor_dialog.h"
#include "dialogs/preferences_dialog.h"
#include "dialogs/rule_selection_dialog.h"
#include "dialogs/signal_conv_dialog.h"
#include "dialogs/strength_dialog.h"
#include "core/game_state.h"
#include "platform/application.h"
#include "table/play_window.h"

using namespace owl;

namespace {
// Null until one is installed; the game mode command tests it before the call.
void (*game_mode_follow_up)(TWindow* parent) = nullptr;
}

void set_game_mode_follow_up(void (*follow_up)(TWindow* parent)) { game_mode_follow_up = follow_up; }

void connect_settings_commands(TApplication& app) {
  TApplication* a = &app;
  // Holds the application's address, so the application must outlive its handlers. The window is
  // looked up at each command and need not exist yet when the commands are connected.
  auto main_frame = [a] { return a->GetMainWindow(); };
  app.OnCommand(CM_LANGUAGE, [main_frame] { open_language_dialog(main_frame(), 0); });
  app.OnCommand(CM_PREFERENCES, [main_frame] { open_preferences_dialog(main_frame()); });
  app.OnCommand(CM_SIGNAL_CONV, [main_frame] { open_signal_conv_dialog(main_frame()); });
  app.OnCommand(CM_STRENGTH, [main_frame] { open_playing_strength_dialog(main_frame()); });
  app.OnCommand(CM_LEAD_CONV, [main_frame] { open_lead_conv_dialog(main_frame()); });
  app.OnCommand(CM_MONITOR_CFG, [main_frame] { open_monitor_dialog(main_frame()); });
  app.OnCommand(CM_RULE_SELECTION, [main_frame] { open_bidding_rule_dialog(main_frame()); });
  app.OnCommand(CM_CHECK_OPTIONS, [main_frame] { open_check_actions_dialog(main_frame()); });
  app.OnCommand(CM_GAME_MODE, [main_frame] {
    // Must be read before the dialog runs, as the dialog may change the mode.
    int before = get_game_mode();
    if (!open_one_player_dialog(main_frame())) return;
    // No follow-up when the mode is unchanged or is now 1. The redraw below follows every OK, even
    // without a change.
    if (game_mode_follow_up && get_game_mode() != before && get_game_mode() != 1) game_mode_follow_up(main_frame());
    invalidate_main_play_window(true);
  });
}
