/*
 * Shows the updater's state in a dialog and turns its buttons into calls to the updater. Work runs
 * on the updater's thread, which hands each notification to a sink; the sink posts it as a window
 * message, and the dialog handles it on its own thread. Texts sent with an error or an available
 * update are heap copies that change owner with the message. An update that is still running is
 * ended through FinishUpdates before the dialog closes.
 */
#include "update/update_dialog.h"

#include <string>

#include "platform/controls.h"
#include "platform/system.h"
#include "platform/worker.h"
#include "update/texts.h"
#include "update/tracelog.h"
#include "update/updater.h"

using namespace owl;

namespace {

uint64_t hDialog = 0;  // the serial of the dialog that notifications go to

// Runs on the sending thread. A delivered payload belongs to Notification; when posting fails
// nobody will receive it, so the two commands that carry heap text free it here.
void post_to_dialog(int command, intptr_t payload) {
  if (PostMessageFromThread(hDialog, WM_COMMAND, (WPARAM)command, (LPARAM)payload)) return;
  if (command == CMD_UPDATE_ERROR || command == CMD_UPDATE_AVAILABLE)
    delete[] reinterpret_cast<char*>(payload);
}

char* payload_text(LPARAM payload) { return reinterpret_cast<char*>(payload); }

}  // namespace

std::string display_text(const char* text) {
  std::string out;
  // Null counts as an empty text; "a\r\nb" comes out as "a\nb".
  for (const char* c = text ? text : ""; *c; c++)
    if (*c != '\r') out += *c;
  return out;
}

TUpdateDialog::TUpdateDialog(TModule* module) : TDialog(nullptr, UPDATE_DIALOG, module) {
  exit_ = new TButton(this, IDC_EXIT);
  look_ = new TButton(this, IDC_LOOK);
  download_ = new TButton(this, IDC_DOWNLOAD);
  text_ = new TLogEdit(this, IDC_TEXT);
  progress_ = new TGauge(this, IDC_PROGRESS);
  OnCommand(IDC_EXIT, [this] { CmExit(); });
  OnCommand(IDC_LOOK, [this] {
    look_->EnableWindow(false);
    CheckForUpdates();
  });
  OnCommand(IDC_DOWNLOAD, [this] {
    // From here on leaving means breaking off a download, so CmExit has to ask first.
    enableQuickExit = false;
    download_->EnableWindow(false);
    DownloadUpdates();
  });
}

TUpdateDialog::~TUpdateDialog() {
  // The sink is taken away only while it still points to this dialog; a later dialog that has
  // registered itself keeps its own.
  if (hDialog == GetSerial()) set_update_notify_sink(nullptr);
}

void TUpdateDialog::SetupWindow() {
  TDialog::SetupWindow();
  // Set before the sink is registered, because post_to_dialog sends to this serial.
  hDialog = GetSerial();
  set_update_notify_sink(post_to_dialog);
  PosWindow(this);
  SetCaption(GetLangText(UT_TITLE));
  text_->SetText(display_text(GetLangText(UT_INFORMATION_TEXT)).c_str());
  look_->SetText(GetLangText(UT_LOOK_FOR_UPDATES));
  exit_->SetText(GetLangText(UT_EXIT));
  download_->SetText(GetLangText(UT_DOWNLOAD_AND_INSTALL));
  progress_->SetRange(100);
}

void TUpdateDialog::EvClose() { CmExit(); }

void TUpdateDialog::CmExit() {
  // True only between the offer of an update and the click on download: the thread is idle, so it
  // is ended without a question.
  if (enableQuickExit) {
    FinishUpdates();
    EndDialog(1);
    return;
  }
  if (UpdateRunning()) {
    if (platform_message_box(this, GetLangText(UT_ABORT_QUESTION), GetLangText(UT_QUESTION),
                             MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
    FinishUpdates();
  }
  EndDialog(2);
}

// The updater's commands arrive as WM_COMMAND like button clicks; the id range separates them, and
// lp then holds the payload instead of a control.
LRESULT TUpdateDialog::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  int id = LOWORD(wp);
  if (msg == WM_COMMAND && id >= CMD_UPDATE_ERROR && id <= CMD_UPDATE_AVAILABLE) {
    Notification(id, lp);
    return 0;
  }
  return TDialog::HandleMessage(msg, wp, lp);
}

void TUpdateDialog::Notification(int command, LPARAM payload) {
  // The end notifications of an update that an error has ended already.
  bool stale = !UpdateRunning() && (command == CMD_UPDATE_FINISHED || command == CMD_ALREADY_UPDATED ||
                                    command == CMD_UPDATE_AVAILABLE);
  if (stale) {
    if (command == CMD_UPDATE_AVAILABLE) delete[] payload_text(payload);
    return;
  }
  switch (command) {
    case CMD_UPDATE_ERROR:
      // Ending the thread and freeing its lists comes first: CheckForUpdates refuses to start
      // while either remains, and the look button is enabled again below.
      FinishUpdates();
      platform_message_box(this, payload_text(payload), GetLangText(UT_FAILED), MB_OK | MB_ICONERROR);
      delete[] payload_text(payload);
      enableQuickExit = false;
      download_->Show(SW_HIDE);
      look_->Show(SW_SHOW);
      look_->EnableWindow(true);
      break;
    case CMD_UPDATE_PROGRESS: progress_->SetValue((int)payload); break;
    case CMD_UPDATE_MESSAGE: UpdateLogWindow(); break;
    case CMD_UPDATE_FINISHED:
      FinishUpdates();
      // A payload of 1 comes from CopyFiles when the set could not be installed; 0 means success.
      platform_message_box(this, display_text(GetLangText(payload ? UT_FINISHED_NOT_ALL : UT_FINISHED)).c_str(),
                           GetLangText(UT_INFORMATION), MB_OK | MB_ICONINFORMATION);
      EndDialog(1);
      break;
    case CMD_ALREADY_UPDATED:
      FinishUpdates();
      platform_message_box(this, GetLangText(UT_UP_TO_DATE), GetLangText(UT_INFORMATION),
                           MB_OK | MB_ICONINFORMATION);
      EndDialog(1);
      break;
    case CMD_UPDATE_AVAILABLE:
      look_->Show(SW_HIDE);
      download_->Show(SW_SHOW);
      download_->EnableWindow(true);
      text_->SetText(display_text(payload_text(payload)).c_str());
      progress_->SetValue(0);
      // Freed only after the text has been copied into the window.
      delete[] payload_text(payload);
      enableQuickExit = true;
      break;
    default: break;
  }
}

void TUpdateDialog::UpdateLogWindow() {
  text_->SetText(display_text(JoinLogLines().c_str()).c_str());
  text_->ScrollToEnd();
}

void PosWindow(TWindow* window) {
  TRect r = window->GetWindowRect();
  int sw = get_system_metrics(SM_CXSCREEN), sh = get_system_metrics(SM_CYSCREEN);
  int w = r.Width(), h = r.Height();
  int x = (sw - w) / 2;
  // On a screen 800 high, a window 300 high gets y = 40 + 250 = 290; one 780 high gets 50, which
  // would end at 830, so it is moved up to 20.
  int y = sh / 20 + (sh - h) / 2;
  if (x + w > sw) x = sw - w;
  if (y + h > sh) y = sh - h;
  window->MoveWindow(x, y, w, h);
}

int ExecuteUpdateDlg(TModule* module) {
  trace("ExecuteUpdateDlg", "entry");
  // The inner block destroys the dialog, and with it the sink, before the log lines are emptied.
  int rc;
  {
    TUpdateDialog dialog(module);
    rc = dialog.Execute();
  }
  ClearLogLines();
  trace("ExecuteUpdateDlg", "exit");
  return rc;
}
