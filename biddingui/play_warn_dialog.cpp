/*
 * Shows a modal comment on a card and hands back the user's answer as the dialog result. The
 * constructor picks the template from the second text and creates the matching controls,
 * SetupWindow fills them once the window exists, and Destroy stores the position that the next
 * SetupWindow restores.
 */
#include "biddingui/play_warn_dialog.h"

#include "core/help.h"
#include "platform/controls.h"
#include "table/static_text.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {
const int WINDOW_KIND_PLAYWARN = 12;
const int TEXT_KIND = 8;
}  // namespace

// An empty line2 selects the one-line template with two statics, otherwise four are made with ids
// 121 to 124. Both tests read line2[0], so they must stay alike and line2 must not be null.
TPlayWarn::TPlayWarn(TWindow* parent, bool okAllowed, const char* heading, const char* line1, const char* line2,
                     const char* line3)
    : TDialog(parent, line2[0] ? PLAYWARN_THREE_LINES : PLAYWARN_ONE_LINE, get_language_module()),
      OkAllowed(okAllowed),
      Heading(heading),
      Lines{line1, line2, line3} {
  OkButton = new TButton(this, IDOK);
  int statics = line2[0] ? 4 : 2;
  for (int i = 0; i < statics; i++) Statics[i] = new TMStatic(this, IDC_WARN_HEADING + i, TEXT_KIND);
  ResponseTable();
}

void TPlayWarn::ResponseTable() {
  OnCommand(IDC_WARN_BACK, [this] { CloseWindow(IDC_WARN_BACK); });
  OnCommand(IDC_WARN_HINT, [this] { CloseWindow(IDC_WARN_HINT); });
  OnCommand(IDC_WARN_HELP, [this] {
    set_help_dialog(this);
    show_help_topic("playwarn-show", "");
  });
}

void TPlayWarn::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  restore_window_pos(this, WINDOW_KIND_PLAYWARN);
  if (!OkAllowed) OkButton->Show(SW_HIDE);
  Statics[0]->SetText(Heading);
  Statics[1]->SetText(Lines[0]);
  // Statics 2 and 3 stay null with the one-line template.
  if (Statics[2]) {
    Statics[2]->SetText(Lines[1]);
    Statics[3]->SetText(Lines[2]);
  }
}

void TPlayWarn::Destroy(int retVal) {
  if (IsWindow()) save_window_pos(this, WINDOW_KIND_PLAYWARN);
  TDialog::Destroy(retVal);
}
