/*
 * Starts the program, builds its main window and settles whether it may end. The constructor runs
 * the core's start-up and goes on to language, texts, palette and commands only if that succeeded.
 * InitMainWindow then makes one of two windows: the small one of the closed room, or the MDI frame
 * with its status bar and accelerators. The core reaches the frame through the frame_ functions,
 * which depend on main_window, so the destructor unhooks them before it shuts the core down.
 */
#include "app/application.h"

#include <cstring>
#include <string>

#include "app/closed_room.h"
#include "app/closed_room_link.h"
#include "app/config_tables.h"
#include "app/frame_placement.h"
#include "app/mdi_client.h"
#include "app/status_bar.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/texts.h"
#include "core/window_hooks.h"
#include "dialogs/settings_commands.h"
#include "files/config_writer.h"
#include "game/bid_simulation.h"
#include "game/startup.h"
#include "net/module_link.h"
#include "net/net_windows.h"
#include "net/online_window.h"
#include "net/table_manager_window.h"
#include "platform/frame.h"
#include "platform/locale.h"
#include "platform/system.h"
#include "winkit/colors.h"
#include "winkit/command_ids.h"
#include "winkit/layout.h"
#include "winkit/message_box.h"
#include "winkit/printing.h"
#include "winkit/text_window.h"

namespace {
TMyMDIClient* main_window = nullptr;
int close_request_count = 0;
}  // namespace

const AccelRow MAIN_ACCELERATORS[7] = {
    {owl::FVIRTKEY, VK_F1, CM_PLAYERS},         {owl::FVIRTKEY, VK_F2, CM_NEXT_DEAL},
    {owl::FVIRTKEY, VK_F3, CM_PREV_DEAL},       {owl::FVIRTKEY, VK_F5, CM_REPEAT_DEAL},
    {owl::FVIRTKEY, VK_F8, CM_STRENGTH},        {owl::FVIRTKEY, VK_F11, CM_SHOW_ALL_HANDS},
    {owl::FVIRTKEY | owl::FALT, VK_F10, CM_MONITOR_CFG}};

// The whole code must match: "de" gives 0x0407, while "de_DE" or a language missing from the table
// gets the 0x0409 of "en".
unsigned language_id_for_locale(const char* language) {
  const struct {
    const char* code;
    unsigned id;
  } ids[] = {{"da", 0x0406}, {"de", 0x0407}, {"en", 0x0409}, {"fr", 0x040c}, {"it", 0x0410}, {"pl", 0x0415}};
  for (const auto& row : ids)
    if (!strcmp(language, row.code)) return row.id;
  return 0x0409;
}

namespace {
// A computer's call that simulates deals: the windows repaint meanwhile and
// Escape cuts the simulation short (the best call so far is taken).
bool simulation_progress(int, int, int) { return owl::RepaintDuringWork(); }
}  // namespace

// --- what the main frame offers the core's window hooks ------------------------
// Each does nothing before InitMainWindow has made the frame, and in the
// closed room's instance, which has none.

void frame_status_bar() {
  if (main_window) update_status_panes();
}
void frame_progress_pane(bool open) {
  if (main_window) reset_progress_pane(open);
}
void frame_progress(int percent, int a, int b, bool) {
  if (main_window) update_progress_pane(percent, a, b);
}
// The core's message boxes: the text comes formatted.
bool frame_message_box(int kind, int buttons, int, const char* text) {
  // Without a frame the caller gets false, the same answer as a No.
  if (!main_window) return false;
  UINT type = buttons == BOX_YES_NO ? MB_YESNO : MB_OK;
  // The finished text is an argument of "%s", so that a percent sign in it is not read as a
  // conversion.
  int answer = show_message_box(main_window, kind, type, 0, "%s", nullptr, text);
  return answer == IDYES || answer == IDOK;
}

TApp::TApp(int argc, char** argv) : owl::TApplication(nullptr) {
  connect_configuration();
  start_up_result_ = start_up(argc, argv);
  // The object then has no language, palette or commands; the creator must look at StartUpResult
  // before running it.
  if (start_up_result_ != 0) return;
  set_system_language_id(language_id_for_locale(get_user_locale_language().c_str()));
  settle_program_language();
  // Every text of the language reaches the windows through its code page.
  set_text_code_page(get_language_code_page(get_language()));
  load_text_files();
  clear_printing_flag();
  build_palette();
  if (is_closed_room_instance()) SetCmdShow(SW_MINIMIZE);
  add_app_commands(*this);
  connect_settings_commands(*this);
}

TApp::~TApp() {
  // The windows are gone: the core reaches none of them any more.
  reset_window_hooks();
  forget_status_bar();
  main_window = nullptr;
  free_language_module();
  free_dde_connection();  // the network module ends with the program
  end_closed_room_link();
  shut_down();
}

void TApp::InitMainWindow() {
  compute_screen_values();
  // The closed room returns before main_window is set, so it gets no status bar, accelerators or
  // report window.
  if (is_closed_room_instance()) {
    auto* room = new TClosedRoom;
    room->Attr.X = 150;
    room->Attr.Y = 100;
    SetMainWindow(room);
    return;
  }
  main_window = new TMyMDIClient;
  auto* frame = new owl::TDecoratedMDIFrame(GetName(), 100, *main_window);
  int32_t x, y, w, h;
  compute_main_frame_placement(&x, &y, &w, &h);
  frame->Attr.X = x;
  frame->Attr.Y = y;
  frame->Attr.W = w;
  frame->Attr.H = h;
  // The layout keeps corners where the attributes keep sizes: x 100 with w 800 is stored as a
  // right edge of 900.
  edit_screen_layout().main_frame_rect = frame_rect{x, y, x + w, y + h};
  frame->SetIconId(1);
  frame->SetIconFile("LIB/ICON-1.png");
  std::vector<owl::TAccel> accels;
  for (const AccelRow& a : MAIN_ACCELERATORS) accels.push_back({a.flags, a.key, a.id});
  frame->SetAccelerators(accels);
  set_text_window_parent(main_window);
  // start_second_instance hands this serial to the second process, and does nothing as long as
  // none is set.
  set_closed_room_report_window(main_window->GetSerial());
  SetMainWindow(frame);
  set_sim_progress_hook(simulation_progress);
  set_open_failure_reporter(report_cannot_open);
  setup_status_bar(*frame, w);
}

int get_close_request_count() { return close_request_count; }
void reset_close_request_count() { close_request_count = 0; }

bool TApp::CanClose() { return can_close_program(GetMainWindow()); }

bool can_close_program(owl::TWindow* parent) {
  log_message(LOG_DEBUG, "..TApp::CanClose %d\n", close_request_count);
  // The count is compared before it grows: at 0 and 1 the questions are asked, at 2 the call
  // returns true at once, with no question and no saving. Each refusal below takes its own step
  // back, so refused attempts do not add up.
  if (close_request_count++ > 1) return true;
  // A running server or connection is ended only when the user agrees.
  if (!close_server_window(false) || !close_connect_window(false) || !close_bc_connect_window(false) ||
      !close_online_window(false)) {
    close_request_count--;
    return false;
  }
  close_chat_window();
  if (!is_closed_room_instance()) {
    if (is_pref_flag(0, PF_AUTOSAVE_PREFS) && is_config_changed()) {
      // Yes stands when the user is not to be asked, so the configuration is then saved silently.
      // No skips only this saving and lets the program end; Cancel refuses the end.
      int answer = IDYES;
      if (is_pref_flag(0, PF_ASK_BEFORE_AUTOSAVE_PREFS))
        answer = show_message_box(parent, 2, MB_YESNOCANCEL, 181);
      if (answer == IDCANCEL) {
        close_request_count--;
        return false;
      }
      if (answer == IDYES) save_config_file(nullptr, "", 9);
    }
    save_preferences();
    // The letter '0' marks no match as waiting; only save_state writes another one.
    save_match_state('0');
    close_closed_room_if_open();
  }
  return true;
}
