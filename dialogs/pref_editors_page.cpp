/*
 * Lets the user choose the programs for text files and for documents. Each setting is one string:
 * the row's own letter, "D" for the desktop's program, or else a program name or path. Two row
 * descriptions let the same pair of functions show and read both settings, and browsing only fills
 * the controls until Apply stores them.
 */
#include "dialogs/pref_editors_page.h"

#include <cstring>
#include <string>

#include "core/texts.h"
#include "files/config_record.h"
#include "platform/system.h"
#include "winkit/dialog_items.h"

namespace {

const int TEXT_SEARCH_EDITOR = 144, PATH_LIMIT = 159;
// One program setting: its own letter, the desktop's letter, the path field,
// the browse button and the "other" button.
struct ProgramRow {
  const char* own_letter;
  int own, desktop, path, browse, other;
};
const ProgramRow TEXT_ROW = {"N", 111, 112, 114, 113, 110};
const ProgramRow DOC_ROW = {"W", 121, 122, 124, 123, 120};

void show_row(owl::TWindow* page, const ProgramRow& row, const char* value) {
  bool own = strcmp(value, row.own_letter) == 0, desktop = strcmp(value, "D") == 0;
  set_checked(page, row.own, own);
  set_checked(page, row.desktop, desktop);
  // Whatever is not one of the two letters counts as a program, and only then is the path field
  // filled.
  set_checked(page, row.other, !own && !desktop);
  if (!own && !desktop) set_item_text(page, row.path, value);
}

std::string read_row(const owl::TWindow* page, const ProgramRow& row) {
  if (is_checked(page, row.desktop)) return "D";
  if (is_checked(page, row.own)) return row.own_letter;
  return item_text(page, row.path, PATH_LIMIT);
}

}  // namespace

TPrefEditors::TPrefEditors(owl::TPropertySheet* sheet) : TPreferencePage(sheet, 56, 188, "p-editors") {
  for (const ProgramRow* row : {&TEXT_ROW, &DOC_ROW}) {
    wrap_radio_buttons(this, {row->own, row->desktop, row->other});
    wrap_edits(this, {row->path});
    // Copied into locals and captured by value, because the handler runs long after this loop has
    // ended.
    int path = row->path, first = row->own;
    OnCommand(row->browse, [this, path, first] { Browse(path, first); });
  }
}

void TPrefEditors::SetupWindow() {
  TPreferencePage::SetupWindow();
  show_row(this, TEXT_ROW, get_editor_txt());
  show_row(this, DOC_ROW, get_editor_doc());
}

void TPrefEditors::Browse(int edit, int first_radio) {
  // The row is recognised by its first button: 111 means the text row, anything else the document
  // row.
  const ProgramRow& row = first_radio == TEXT_ROW.own ? TEXT_ROW : DOC_ROW;
  std::string chosen;
  if (!open_file_dialog(this, get_fixed_text(TEXT_SEARCH_EDITOR), "Programs|*", "/usr/bin", &chosen)) return;
  // read_row takes at most 159 characters from the field, so a longer path could not be read back
  // whole.
  if (chosen.size() > PATH_LIMIT) return;
  set_item_text(this, edit, chosen.c_str());
  // All three buttons are set, so that the chosen path is what read_row returns.
  set_checked(this, row.own, false);
  set_checked(this, row.desktop, false);
  set_checked(this, row.other, true);
}

bool TPrefEditors::Apply() {
  set_editor_txt(read_row(this, TEXT_ROW).c_str());
  set_editor_doc(read_row(this, DOC_ROW).c_str());
  return TPreferencePage::Apply();
}
