/*
 * Draws the uninstaller's background window and drives the removal from a log dialog. The dialog
 * runs as a chain of posted commands: ask, remove links, remove folders, summary, each posting the
 * next when its work is done. Log lines from the removal code arrive through a sink function and a
 * file-level pointer to the current dialog, set in SetupWindow and cleared in the destructor.
 */
#include "inst/uninst_dialog.h"

#include "core/fileutil.h"
#include "inst/remove.h"
#include "inst/texts.h"
#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/system.h"

using namespace owl;

namespace {
// The sink is a plain function pointer without a context argument, so the dialog has to be found
// through this variable.
TUninstallDialog* log_dialog = nullptr;  // where log lines go
void to_dialog(const char* line);
}  // namespace

TUninstallWindow::TUninstallWindow(const char* title) : TWindow(nullptr, title) {
  Attr.Style = WS_OVERLAPPEDWINDOW;
  Attr.W = 640;
  Attr.H = 480;
}

// 30 bands from black to cyan, top to bottom, and the title in white.
void TUninstallWindow::Paint(TDC& dc, bool, TRect&) {
  TRect client = GetClientRect();
  double band = client.Height() / 30.0;
  for (int i = 0; i < 30; i++) {
    // Integer steps from 0 for the first band to 255 * 29 / 30 = 246 for the last.
    int v = 255 * i / 30;
    // One pixel more on each side covers gaps from rounding: at height 100, band 1 runs from 2 to
    // 7 instead of 3 to 6.
    int top = (int)(i * band) - 1, bottom = (int)((i + 1) * band) + 1;
    dc.FillSolidRect(TRect(client.left, top, client.right, bottom), TColor(0, v, v));
  }
  TFont font("Arial", 60, FW_BOLD, true);
  dc.SelectObject(font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(TColor(255, 255, 255));
  dc.TextOut(10, 10, GetTitle());
  // The font is a local object, so the device context gives it up before it is destroyed.
  dc.RestoreFont();
}

TUninstallDialog::TUninstallDialog(TWindow* parent, TModule* module, const uninst_list* list, bool first_phase)
    : TDialog(parent, UNINST_DIALOG, module), list_(list), first_phase_(first_phase) {
  log_ = new TLogEdit(this, IDC_LOG);
  close_ = new TButton(this, IDC_CLOSE);
  OnCommand(IDC_CLOSE, [this] { EndDialog(1); });
  OnCommand(CMD_ASK, [this] {
    int question = first_phase_ ? U_ASK_REMOVE : U_ASK_LAST;
    std::string text;
    append_format(&text, GetLangText(question), list_->prog.c_str());
    // Anything but Yes ends the dialog with 2 before the first deletion.
    if (platform_message_box(this, text.c_str(), GetLangText(Q_QUESTION), MB_YESNO | MB_ICONQUESTION) != IDYES) {
      EndDialog(2);
      return;
    }
    // Posted and not called, so that the message loop gets a turn between the steps.
    PostMessage(WM_COMMAND, CMD_REMOVE_LINKS);
  });
  OnCommand(CMD_REMOVE_LINKS, [this] {
    AddLine(GetLangText(U_REMOVING_ICONS));
    delete_links_and_folders(*list_);
    AddLine("");
    PostMessage(WM_COMMAND, CMD_REMOVE_FILES);
  });
  OnCommand(CMD_REMOVE_FILES, [this] {
    AddLine(GetLangText(U_REMOVING_FILES));
    delete_folders(*list_);
    AddLine("");
    PostMessage(WM_COMMAND, CMD_SUMMARY);
  });
  OnCommand(CMD_SUMMARY, [this] {
    std::string line;
    append_format(&line, GetLangText(U_FINISHED), list_->prog.c_str());
    AddLine(line.c_str());
    AddLine("");
    AddLine(GetLangText(U_CLEANUP));
    line.clear();
    append_format(&line, GetLangText(U_CLEANUP_FILES), protocol_folder().c_str(), protocol_name().c_str());
    AddLine(line.c_str());
    close_->EnableWindow(true);
  });
}

TUninstallDialog::~TUninstallDialog() {
  // Only the dialog that currently receives the log may detach the sink; otherwise it would cut
  // off another one.
  if (log_dialog == this) {
    log_dialog = nullptr;
    set_uninst_log_sink(nullptr);
  }
}

void TUninstallDialog::SetupWindow() {
  TDialog::SetupWindow();
  log_dialog = this;
  set_uninst_log_sink(to_dialog);
  SetCaption(GetLangText(U_LOG_TITLE));
  close_->SetText(GetLangText(U_CLOSE));
  // Stays disabled until the summary, so the button cannot end the dialog in the middle of the
  // removal.
  close_->EnableWindow(false);
  std::string line;
  append_format(&line, "%s: %s", GetLangText(U_PROGRAM_LOCATION), list_->installdir.c_str());
  AddLine(line.c_str());
  AddLine("");
  PostMessage(WM_COMMAND, CMD_ASK);
}

void TUninstallDialog::AddLine(const char* line) {
  std::string add = std::string(line) + "\n";
  // text_ never exceeds the limit, so the subtraction cannot wrap. With 31990 characters held, 9
  // of a longer line still fit; once full, add shrinks to nothing.
  if (text_.size() + add.size() > UNINST_LOG_SIZE) add.resize(UNINST_LOG_SIZE - text_.size());
  text_ += add;
  log_->SetText(text_.c_str());
  log_->ScrollToEnd();
}

namespace {
void to_dialog(const char* line) {
  // Without a current dialog the line is dropped.
  if (log_dialog) log_dialog->AddLine(line);
}
}  // namespace
