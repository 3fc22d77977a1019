/*
 * Creates window objects for arrays of control ids, joins a folder with a file name, and passes
 * text files on to an opener registered through set_text_file_opener.
 */
#include "dialogs/dialog_kit.h"

#include <cstdlib>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "winkit/text_window.h"

void add_buttons(owl::TDialog* dialog, const int* ids, int count) {
  // No pointer is kept here; each object is handed to the dialog as its parent.
  for (int i = 0; i < count; i++) new owl::TButton(dialog, ids[i]);
}
void add_check_boxes(owl::TDialog* dialog, const int* ids, int count) {
  for (int i = 0; i < count; i++) new owl::TCheckBox(dialog, ids[i]);
}
void add_radio_buttons(owl::TDialog* dialog, const int* ids, int count) {
  for (int i = 0; i < count; i++) new owl::TRadioButton(dialog, ids[i]);
}

bool is_item_enabled(const owl::TDialog* dialog, int id) {
  owl::TWindow* w = dialog->ChildWithId(id);
  return w && w->IsWindowEnabled();
}

std::string join_folder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  char last = folder.back();
  // Either separator counts as present: "a/" and "b" give "a/b", as do "a" and "b".
  return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

namespace {
TextFileOpener text_file_opener = nullptr;
}
void set_text_file_opener(TextFileOpener opener) { text_file_opener = opener; }
void open_text_file_in_editor(const char* path) {
  // Until an opener is registered the request is dropped silently.
  if (text_file_opener) text_file_opener(path);
}
