// Desktop services: 8-bit text conversion, message boxes, beeps, the wait
// cursor, system metrics, common file dialogs, starting programs and
// opening documents.
#pragma once
#include <string>
#include <vector>
#include "platform/winapi.h"

namespace owl { class TWindow; }

// The program's texts are 8-bit: Windows-1252, or Windows-1250 for Polish.
void set_text_code_page(int code_page);
int get_text_code_page();
// 8-bit text to UTF-8 and back (unknown characters become '?').
std::string text_to_utf8(const char* text, int len = -1);
std::string utf8_to_text(const std::string& utf8);

// Selects GTK's X11 backend unless the user chose one (GDK_BACKEND), and
// classic scroll bars unless GTK_OVERLAY_SCROLLING is set.
void select_x11_backend();

// A modal message box; returns IDOK, IDYES, IDNO, IDCANCEL ...
int platform_message_box(owl::TWindow* owner, const char* text, const char* caption, UINT type);
// Tests replace the box: the hook gets text and caption and returns the answer.
typedef int (*MessageBoxHook)(const char* text, const char* caption, UINT type);
void set_message_box_hook(MessageBoxHook hook);

void message_beep(UINT type);
// Wait cursor over the whole program while the count is above 0.
void begin_wait_cursor();
void end_wait_cursor();

// SM_... values from the real desktop.
int get_system_metrics(int index);

// Common dialogs. filter: "Text files (*.txt)|*.txt|All files|*"; returns
// false on Cancel. out holds the chosen path (8-bit).
bool open_file_dialog(owl::TWindow* owner, const char* title, const char* filter,
                      const char* start_dir, std::string* out);
bool save_file_dialog(owl::TWindow* owner, const char* title, const char* filter,
                      const char* start_dir, const char* start_name, std::string* out);
// Tests answer the two file dialogs in place of the desktop (null: the desktop's).
typedef bool (*FileDialogHook)(const char* title, const char* start_dir, std::string* out);
void set_file_dialog_hook(FileDialogHook hook);

// Starts a program with an argument vector (argv[0] the program), no shell,
// without waiting. Returns the process id, or 0 when it could not start.
long run_program(const std::vector<std::string>& argv, bool minimised = false);
// Runs a program and waits for it; returns its exit code, or -1.
int run_program_wait(const std::vector<std::string>& argv);
// Opens a file with the desktop's default application (xdg-open).
bool open_with_default_application(const char* path);
