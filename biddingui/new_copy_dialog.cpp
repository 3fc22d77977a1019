/*
 * Asks for the name and description of a copy and writes both into the caller's buffers. That
 * happens only after the name has passed its test, so a cancelled or refused entry leaves the
 * buffers unchanged.
 */
#include "biddingui/new_copy_dialog.h"

#include <cstdio>
#include <string>

#include "biddingui/bidding_system_files.h"
#include "biddingui/convention_model.h"
#include "core/fileutil.h"
#include "core/texts.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {
const int TEXT_COPY = 59;
const int TEXT_BIDDING_SYSTEM = 13;
const int TEXT_BAD_NAME = 220;
const size_t CAPTION_MAX = 83;
const int OUT_SIZE = 256;
}  // namespace

TNewCopyDlg::TNewCopyDlg(TWindow* parent, char* new_name, char* description)
    : TDialog(parent, IDD_NEW_COPY, get_language_module()), new_name_(new_name), description_(description) {
  Name = new TEdit(this, IDC_COPY_NAME);
  Description = new TEdit(this, IDC_COPY_DESCRIPTION);
  OnCommand(9, [this] { show_dialog_help(this, "bidding-copy"); });
}

void TNewCopyDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  std::string caption = std::string(get_text_by_id(TEXT_COPY)) +
                        strip_first_ampersand(get_text_by_id(TEXT_BIDDING_SYSTEM)) + " " + get_editor_system_name();
  // A long system name is cut at the end, so the caption has at most 83 characters.
  SetCaption(caption.substr(0, CAPTION_MAX).c_str());
}

void TNewCopyDlg::CmOk() {
  char name[SYSTEM_COPY_NAME_MAX + 1];
  // The name is cut to its maximum and trimmed before the test, so the test sees exactly what is
  // stored.
  snprintf(name, sizeof name, "%s", Name->GetText().c_str());
  trim_blanks(name);
  if (!is_plain_system_name(name)) {
    show_message_box(this, 1, MB_OK, TEXT_BAD_NAME);
    // Returning without the base CmOk keeps the dialog open for another name.
    return;
  }
  snprintf(new_name_, OUT_SIZE, "%s", name);
  snprintf(description_, OUT_SIZE, "%.*s", SYSTEM_DESCRIPTION_MAX, Description->GetText().c_str());
  TDialog::CmOk();
}
