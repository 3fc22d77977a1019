// What the deal and file dialogs share beyond the template controls of
// dialog_items: window objects for arrays of control ids, joining a folder
// and a name, and the text-file opener.
#pragma once
#include <string>

#include "winkit/dialog_items.h"

namespace owl {
class TDialog;
}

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
bool is_item_enabled(const owl::TDialog* dialog, int id);
// folder/name (the name alone for an empty folder).
std::string join_folder(const std::string& folder, const std::string& name);
// Opens a text file in the configured editor (the shell hands its opener over).
typedef void (*TextFileOpener)(const char* path);
void set_text_file_opener(TextFileOpener opener);
void open_text_file_in_editor(const char* path);
