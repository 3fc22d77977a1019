// TApp: the application object. Its constructor performs the program's
// start-up, InitMainWindow creates the game controller inside the decorated
// MDI frame, CanClose decides whether the program may end and saves what
// the shut-down saves. Its commands are in app_commands.cpp.
#pragma once
#include <cstdint>
#include "platform/application.h"

// (The main frame's rectangle, main_frame_rect, is the layout's: winkit/layout.h.)
// Calls of CanClose that were not refused.
int get_close_request_count();
void reset_close_request_count();

class TApp : public owl::TApplication {
 public:
  TApp(int argc, char** argv);
  ~TApp() override;
  void InitMainWindow() override;
  bool CanClose() override;
  // 0 when the start-up ran to its end.
  int StartUpResult() const { return start_up_result_; }

 private:
  int start_up_result_ = 0;
};

// The application's own commands (app_commands.cpp), the menu's commands
// that no window handles.
void add_app_commands(owl::TApplication& app);
// The shut-down's questions and saving; true when the program may end.
bool can_close_program(owl::TWindow* parent);
// Save and quit: true when the match was saved (or nothing was to be saved);
// false when writing failed (the user has been told, nothing is marked saved).
bool save_state(owl::TWindow* parent);
// Restores the match saved by save_state (posted at start).
void restore_state();
// The accelerators of the main frame.
struct AccelRow {
  unsigned flags;
  int key;
  int id;
};
extern const AccelRow MAIN_ACCELERATORS[7];
// What the main frame offers the core's window hooks (filled in
// app/wiring.cpp): the status bar, its progress pane, the message boxes.
void frame_status_bar();
void frame_progress_pane(bool open);
void frame_progress(int percent, int a, int b, bool counts);
bool frame_message_box(int kind, int buttons, int text_id, const char* text);
// The Windows language id that stands for the user's locale language.
unsigned language_id_for_locale(const char* language);
