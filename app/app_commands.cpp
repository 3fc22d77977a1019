// The application's commands: exit, save and quit, restore, the documents
// and manuals, the updater and the demonstration, the reference tables, the
// about box, showing all hands.
#include <cstdio>
#include <string>
#include <utility>

#include "app/application.h"
#include "app/dialog_commands.h"
#include "app/document_table.h"
#include "app/documents.h"
#include "app/main_menu.h"
#include "app/reference_tables.h"
#include "core/fileutil.h"
#include "game/score_sheet.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/match_table.h"
#include "core/score.h"
#include "core/texts.h"
#include "core/version.h"
#include "core/window_hooks.h"
#include "files/config_reader.h"
#include "files/config_record.h"
#include "files/config_writer.h"
#include "files/game_log.h"
#include "net/net_windows.h"
#include "net/online_window.h"
#include "platform/frame.h"
#include "scores/html_export_dialog.h"
#include "scores/print_dialog.h"
#include "scores/restore_score.h"
#include "scores/score_child.h"
#include "table/play_window.h"
#include "winkit/command_ids.h"
#include "winkit/message_box.h"

namespace {

const char* const SAVED_SCORE_SHEET = "savescore";

// The manuals of the help menu, by command.
const struct {
  int id;
  const char* name;
} kManuals[] = {{CM_MANUAL_INSTALL, "install"},
                {CM_MANUAL_MENU, "menu-ref"},
                {CM_MANUAL_OPERATION, "operation"},
                {CM_MANUAL_OWN_DEALS, "own-deals"},
                {CM_MANUAL_SYSTEMS_USE, "bs-using"},
                {CM_MANUAL_SYSTEMS_SHIPPED, "bs-shipped"},
                {CM_MANUAL_BID_INFO, "bidinfo"},
                {CM_MANUAL_TWO_PLAYERS_A, "2-players-a"},
                {CM_MANUAL_TWO_PLAYERS_B, "2-players-b"},
                {CM_MANUAL_SIMULATION, "simulation"},
                {CM_MANUAL_FUNCTIONS, "functions"},
                {CM_MANUAL_PLAY_FUNCTIONS, "p-functions"},
                {CM_MANUAL_EXCHANGE, "exchange"}};

// The user's notes: a text file of the data folder, made empty at the first
// opening, so that the editor has a file to open.
const char* const MY_NOTES_FILE = "DATA/my-notes.txt";
void open_my_notes() {
  char full[PATH_MAX_LEN];
  resolve_path(full, MY_NOTES_FILE);
  if (!file_exists(full)) {
    if (FILE* f = fopen(full, "a")) fclose(f);
  }
  open_text_file(MY_NOTES_FILE);
}

// The score table into the sheet: a temporary file renamed over the sheet
// once it is complete, so that a failed write leaves the old sheet.
bool write_saved_score_sheet(std::string* failed_path) {
  char name[PATH_MAX_LEN], path[PATH_MAX_LEN];
  make_score_sheet_path(name, 0, SAVED_SCORE_SHEET);
  resolve_path(path, name);
  std::string temporary = std::string(path) + ".tmp";
  FILE* file = fopen(temporary.c_str(), "w");
  bool ok = file != nullptr;
  if (file) {
    write_score_sheet(file);
    ok = !ferror(file);
    ok = fclose(file) == 0 && ok;
  }
  ok = ok && rename(temporary.c_str(), path) == 0;
  if (!ok) {
    remove(temporary.c_str());
    *failed_path = path;
  }
  return ok;
}

void show_all_hands_command(owl::TApplication& app) {
  toggle_show_all_hands();
  // The hand windows take their rows anew: hidden hands turn face up or down.
  redraw_all_hands(HOOK_TRICK_CURRENT, false);
  auto* frame = dynamic_cast<owl::TFrameWindow*>(app.GetMainWindow());
  if (frame && frame->GetMenu())
    frame->GetMenu()->CheckMenuItem(1515, get_show_all_hands_setting() ? owl::MF_CHECKED : owl::MF_UNCHECKED);
  invalidate_main_play_window(false);
}

}  // namespace

bool save_state(owl::TWindow* parent) {
  log_message(LOG_DEBUG, ".. SaveState\n");
  // Saving ends the network session without asking.
  close_connect_window(true);
  close_server_window(true);
  close_online_window(true);
  // A match saved before and not yet restored is not saved again.
  char pending = get_savestate();
  if (get_gstat() == GSTAT_NO_DEAL || pending == 'D' || pending == 'F') return true;
  char letter = is_rubber_table_empty() && is_match_table_empty() ? '0' : get_gstat() > 7 ? 'F' : 'D';
  if (is_config_changed()) save_config_file(nullptr, "", 9);
  save_preferences();
  std::string failed;
  bool ok = true;
  if (letter != '0') {
    finish_log_deal();
    char log_path[PATH_MAX_LEN];
    reopen_game_log(log_path, false, false);
    ok = write_saved_score_sheet(&failed);
  }
  // The letter says that a match waits; it is written only with its sheet.
  if (ok && !save_match_state(letter)) {
    char path[PATH_MAX_LEN];
    failed = resolve_path(path, CONFIG_FILE_MATCH + 1);
    ok = false;
  }
  if (!ok) {
    save_match_state('0');
    log_message(LOG_SYSERR, "- SaveState: cannot write %s\n", failed.c_str());
    show_message_box(parent, 4, MB_OK, 77, nullptr, nullptr, failed.c_str());
  }
  return ok;
}

void restore_state() {
  log_message(LOG_DEBUG, "-- > RestoreState\n");
  char name[PATH_MAX_LEN];
  make_score_sheet_path(name, 0, SAVED_SCORE_SHEET);
  FILE* file;
  if (open_file(&file, name, "r", false)) {
    retrieve_scoretab(file, name, false, 0);
    fclose(file);
  }
  invalidate_main_play_window(false);
  log_message(LOG_DEBUG, "-- reset restore state\n");
  reset_savestate();
  log_message(LOG_DEBUG, "-- < RestoreState\n");
}

void add_app_commands(owl::TApplication& app) {
  app.OnCommand(CM_EXIT, [&app] {
    log_message(LOG_DEBUG, "..MyExit\n");
    if (app.CanClose()) owl::PostQuitMessage(0);
  });
  app.OnCommand(CM_FAST_EXIT, [] {
    log_message(LOG_DEBUG, "..FastExit\n");
    save_match_state('0');
    owl::PostQuitMessage(0);
  });
  app.OnCommand(CM_SAVE_AND_QUIT, [&app] {
    // A failed save keeps the program running: the match is not lost.
    if (!save_state(app.GetMainWindow())) return;
    close_closed_room_if_open();
    owl::PostQuitMessage(0);
  });
  app.OnCommandEnable(CM_SAVE_AND_QUIT, [](owl::TCommandEnabler& ce) { ce.Enable(get_gstat() != GSTAT_NO_DEAL); });
  app.OnCommand(CM_RESTORE_STATE, [] { restore_state(); });
  app.OnCommand(CM_SCORE_WINDOW, [] { open_score_window(); });
  app.OnCommand(CM_RESTORE_SCORE_TABLE, [] { restore_score_table(); });
  app.OnCommand(CM_MY_NOTES, [] { open_my_notes(); });
  app.OnCommand(CM_README, [] { open_text_file((std::string(get_text_by_id(285)) + ".txt").c_str()); });
  // The updater and the demonstration: programs of the installation folder.
  for (const auto& program : {std::make_pair(CM_UPDATER, UPDATER_PROGRAM), std::make_pair(CM_DEMO, DEMO_PROGRAM)}) {
    const char* name = program.second;
    app.OnCommand(program.first, [name] {
      char path[PATH_MAX_LEN];
      bool started = start_program({resolve_path(path, name)});
      log_message(LOG_DEBUG, "- rc %s = %d\n", name, started ? 1 : 0);
    });
  }
  app.OnCommand(CM_OPEN_DEAL_LOG, [] {
    char path[PATH_MAX_LEN];
    reopen_game_log(path, false, false);
    open_text_file(path);
  });
  app.OnCommand(CM_SHOW_ALL_HANDS, [&app] { show_all_hands_command(app); });
  app.OnCommand(CM_PRINT, [&app] { open_print_dialog(app.GetMainWindow()); });
  app.OnCommand(CM_HTML_EXPORT, [&app] { open_html_export_dialog(app.GetMainWindow()); });
  app.OnCommand(CM_INIT_CONFIG_FILE, [] {
    char path[PATH_MAX_LEN];
    make_init_config_path(path);
    open_text_file(path);
  });
  for (const auto& m : kManuals) {
    const char* name = m.name;
    app.OnCommand(m.id, [name] { open_manual_document(name); });
  }
  for (int n = 1; n <= 9; n++) {
    app.OnCommand(CM_HELP_ITEM_FIRST + n - 1, [n] {
      std::string document, caption;
      if (get_bidhelpitem(n, &document, &caption)) open_manual_document(document.c_str());
    });
  }
  app.OnCommand(CM_IMP_TABLE, [] { open_imp_table_window(); });
  app.OnCommand(CM_PROBABILITY_TABLE, [] { open_probability_table_window(); });
  app.OnCommand(CM_ABOUT, [&app] {
    show_message_box(app.GetMainWindow(), 0, MB_OK, 0, "%s %s", strip_first_ampersand(get_text_by_id(103)), PRODUCT_NAME,
                     PROGRAM_VERSION);
  });
  app.OnCommand(CM_PRODUCT_INFO, [] {
    std::string document, caption;
    if (get_product_info(&document, &caption)) open_manual_document(document.c_str());
  });
  add_dialog_commands(app);
}
