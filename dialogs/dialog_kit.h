// What the dialogs of this folder share: their help button, controls of the
// template reached by id (each dialog makes a window object for every
// control it enables or reads), joining a folder and a name.
#pragma once
#include <string>

namespace owl {
class TDialog;
}

// Registers the dialog for the help window and shows the topic.
void show_dialog_help(owl::TDialog* dialog, const char* topic);
// Buttons, check boxes and radio buttons of the template as window objects.
void add_buttons(owl::TDialog* dialog, const int* ids, int count);
void add_check_boxes(owl::TDialog* dialog, const int* ids, int count);
void add_radio_buttons(owl::TDialog* dialog, const int* ids, int count);
template <int N>
void add_buttons(owl::TDialog* dialog, const int (&ids)[N]) { add_buttons(dialog, ids, N); }
template <int N>
void add_check_boxes(owl::TDialog* dialog, const int (&ids)[N]) { add_check_boxes(dialog, ids, N); }
template <int N>
void add_radio_buttons(owl::TDialog* dialog, const int (&ids)[N]) { add_radio_buttons(dialog, ids, N); }
void enable_item(owl::TDialog* dialog, int id, bool on);
bool is_item_enabled(const owl::TDialog* dialog, int id);
bool is_item_checked(const owl::TDialog* dialog, int id);
void check_item(owl::TDialog* dialog, int id, bool on);
// folder/name (the name alone for an empty folder).
std::string join_folder(const std::string& folder, const std::string& name);
// The decimal number at the start of the text (blanks first allowed); 0 without one.
int leading_number(const std::string& text);
// Opens a text file in the configured editor (the shell hands its opener over).
typedef void (*TextFileOpener)(const char* path);
void set_text_file_opener(TextFileOpener opener);
void open_text_file_in_editor(const char* path);
