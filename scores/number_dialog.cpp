/*
 * Asks for one number in a small dialog. ask_number formats the start value as text, the dialog
 * keeps the typed text as a string, and only after OK is that string turned into a number.
 */
#include "scores/number_dialog.h"

#include <cstdio>

#include "core/texts.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "scores/score_layout.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

TZInputDialog::TZInputDialog(owl::TWindow* parent, const char* caption_text, const char* prompt_text,
                             const char* start)
    : owl::TDialog(parent, 49, get_program_module()), caption(caption_text), prompt(prompt_text), value(start) {
  new owl::TEdit(this, IDC_NUMBER_EDIT, 8);
  OnCommand(IDOK, [this] {
    // Keeps at most 7 characters, and takes them before EndDialog, because ask_number reads
    // Value() after the dialog has closed.
    value = GetDlgItemText(IDC_NUMBER_EDIT).substr(0, 7);
    EndDialog(IDOK);
  });
}

void TZInputDialog::SetupWindow() {
  owl::TDialog::SetupWindow();
  set_dialog_texts(this);
  SetCaption(caption.c_str());
  SetDlgItemText(IDC_NUMBER_PROMPT, prompt.c_str());
  SetDlgItemText(IDC_NUMBER_EDIT, value.c_str());
}

bool ask_number(int* value) {
  char start[16];
  // Right-aligned in five places: 42 becomes "   42".
  snprintf(start, sizeof start, "%5d", *value);
  owl::TApplication* app = owl::TApplication::Current();
  std::string caption = get_text_by_id(12);
  std::string prompt = get_text_by_id(57);
  TZInputDialog dialog(app ? app->GetMainWindow() : nullptr, caption.c_str(), prompt.c_str(), start);
  if (dialog.Execute() != IDOK) return false;
  *value = read_typed_number(dialog.Value().c_str());
  return true;
}
