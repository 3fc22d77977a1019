/*
 * Offers six interface languages and disables those whose library is not found. The dialog works
 * on a copy of the current index; open_language_dialog compares the two, stores a changed choice,
 * and then offers to close the program, because the new language is used from the next start.
 */
#include "dialogs/language_dialog.h"

#include "core/fileutil.h"
#include "core/letters.h"
#include "files/config_writer.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {
const int TEXT_ABOUT_HELP = 132, TEXT_QUIT_NOW = 138, TEXT_NOT_STORED = 139;
}

// Index 3 gives 303, while index 5 gives 308 instead of 305.
int language_button(int language) { return language == 5 ? 308 : IDC_LANG_ENGLISH + language; }

TLanguageDlg::TLanguageDlg(TWindow* parent, int* language, uint8_t about_box)
    : TDialog(parent, IDD_LANGUAGE, get_language_module()), language_(language), about_box_(about_box) {
  for (int i = 0; i < 6; i++) wrap_radio_buttons(this, {language_button(i)});
  ResponseTable();
}

TLanguageDlg::~TLanguageDlg() = default;

void TLanguageDlg::ResponseTable() {
  OnCommand(IDHELP, [this] {
    if (about_box_)
      show_message_box(this, 0, MB_OK, TEXT_ABOUT_HELP);
    else
      show_dialog_help(this, "language");
  });
}

void TLanguageDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  for (int i = 0; i < 6; i++) {
    // The current language is checked and stays enabled without a search for its library.
    if (i == *language_) {
      set_checked(this, language_button(i), true);
      continue;
    }
    char library[64];
    make_language_dll_name(library, i);
    // A directory of that name counts as well as a file; the button is disabled only if neither
    // exists.
    if (!file_exists(library) && !is_directory(library)) enable_item(this, language_button(i), false);
  }
}

void TLanguageDlg::CmOk() {
  // Starting from the current language means that no checked button leaves the choice unchanged.
  int chosen = *language_;
  for (int i = 0; i < 6; i++)
    if (is_checked(this, language_button(i))) chosen = i;
  TDialog::CmOk();
  *language_ = chosen;
}

void open_language_dialog(TWindow* parent, uint8_t about_box) {
  int current = get_language(), chosen = current;
  TLanguageDlg dlg(parent, &chosen, about_box);
  // Cancel and an unchanged language both end here, before anything is written.
  if (dlg.Execute() != IDOK || chosen == current) return;
  if (!store_init_language(chosen)) {
    show_message_box(parent, 4, MB_OK, TEXT_NOT_STORED);
    // After a failed store a restart would change nothing, so closing is not offered.
    return;
  }
  if (show_message_box(parent, 2, MB_YESNO, TEXT_QUIT_NOW) == IDYES) request_program_close();
}
