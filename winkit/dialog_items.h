// Template controls of the settings dialogs and pages, addressed by id: check
// state, enabling, showing, texts, and the help button.
#pragma once
#include <initializer_list>
#include <string>

namespace owl {
class TWindow;
}

// Makes the window objects of the template's check boxes and radio buttons
// (and of edit fields and push buttons) so that the helpers below can reach them.
void wrap_check_boxes(owl::TWindow* w, std::initializer_list<int> ids);
void wrap_radio_buttons(owl::TWindow* w, std::initializer_list<int> ids);
void wrap_edits(owl::TWindow* w, std::initializer_list<int> ids);
void wrap_push_buttons(owl::TWindow* w, std::initializer_list<int> ids);

bool is_checked(const owl::TWindow* w, int id);
void set_checked(owl::TWindow* w, int id, bool on);
void enable_item(owl::TWindow* w, int id, bool on);
void show_item(owl::TWindow* w, int id, bool show);
// The control's text, at most max characters.
std::string item_text(const owl::TWindow* w, int id, int max);
void set_item_text(owl::TWindow* w, int id, const char* text);
// The decimal number at the start of a text (after blanks, with a sign); 0
// when there is none.
long leading_number(const char* text);

// The help button: the dialog becomes the help's owner, then the topic opens.
void show_dialog_help(owl::TWindow* w, const char* topic);

// Asks the program to end through its normal close path (the application's
// exit command, which runs the shutdown checks) once the current dialog is
// gone.
void request_program_close();
