/*
 * Asks the user about a doubtful call and returns the id of the chosen button as the dialog's
 * result. The caller's texts are only pointed to until setup splits the body into three lines and
 * fills the four statics.
 */
#include "biddingui/bid_warn_dialog.h"

#include "biddingui/call_warning.h"
#include "core/help.h"
#include "platform/controls.h"
#include "table/static_text.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {
const int WINDOW_KIND_BIDWARN = 6;
const int TEXT_KIND = 8;
}  // namespace

TBidWarn::TBidWarn(TWindow* parent, bool okAllowed, const char* title, const char* body)
    : TDialog(parent, BIDWARN_TEMPLATE, get_language_module()), Title(title), Body(body), OkAllowed(okAllowed) {
  OkButton = new TButton(this, IDOK);
  for (int i = 0; i < 4; i++) Statics[i] = new TMStatic(this, IDC_BIDWARN_TITLE + i, TEXT_KIND);
  ResponseTable();
}

void TBidWarn::ResponseTable() {
  OnCommand(IDC_BIDWARN_CHANGE, [this] { CloseWindow(IDC_BIDWARN_CHANGE); });
  OnCommand(IDC_BIDWARN_RECOMMENDED, [this] { CloseWindow(IDC_BIDWARN_RECOMMENDED); });
  OnCommand(IDC_BIDWARN_HELP, [this] {
    set_help_dialog(this);
    show_help_topic("bidwarn-show", "");
  });
}

void TBidWarn::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  restore_window_pos(this, WINDOW_KIND_BIDWARN);
  if (!OkAllowed) OkButton->Show(SW_HIDE);
  Statics[0]->SetText(Title);
  char lines[3][CALL_WARNING_TEXT];
  split_warning_body(Body, lines);
  for (int i = 0; i < 3; i++) Statics[i + 1]->SetText(lines[i]);
}

void TBidWarn::Destroy(int retVal) {
  // Must come before the base call, while there is still a window whose position can be read.
  if (IsWindow()) save_window_pos(this, WINDOW_KIND_BIDWARN);
  TDialog::Destroy(retVal);
}
