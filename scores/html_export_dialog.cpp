/*
 * Asks how a deal is to be shown on an HTML page and writes that page. SetupWindow offers what the
 * deal can supply, CmExport asks for the path, and GetMode and GetParts turn the buttons into the
 * writer's arguments. export_html_page needs no dialog and takes one of two ways: a stored deal is
 * converted to an HtmlDeal first, the table's deal is written directly with its pictures.
 */
#include "scores/html_export_dialog.h"
#include <cstring>
#include <string>
#include "core/deal_record.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/help.h"
#include "files/html_export.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "scores/print_dialog.h"
#include "table/hand_picture.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

THtmlExportDlg::THtmlExportDlg(owl::TWindow* parent, const full_deal* stored)
    : TDialog(parent, IDD_HTML_EXPORT, get_language_module()), stored_deal(stored) {
  for (int id : {IDC_HE_PICTURES, IDC_HE_SYMBOLS, IDC_HE_LETTERS}) new owl::TRadioButton(this, id);
  for (int id : {IDC_HE_OPEN, IDC_HE_REMARKS, IDC_HE_PLAY, IDC_HE_AUCTION}) new owl::TCheckBox(this, id);
  new owl::TButton(this, IDC_HE_EXPORT);
  ResponseTable();
}

THtmlExportDlg::~THtmlExportDlg() = default;

void THtmlExportDlg::ResponseTable() {
  OnCommand(IDC_HE_EXPORT, [this] { CmExport(); });
  OnCommand(IDC_HE_HELP, [this] { CmHelp(); });
}

void THtmlExportDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  if (!stored_deal) {
    enable_item(this, IDC_HE_EXPORT, get_gstat() != GSTAT_NO_DEAL);
    offer_sections(this, IDC_HE_REMARKS, IDC_HE_PLAY, IDC_HE_AUCTION);
    SendDlgItemMessage(IDC_HE_PICTURES, owl::BM_SETCHECK, BF_CHECKED);
    return;
  }
  // A stored deal: the parts it holds, its hands as text.
  const full_deal& d = *stored_deal;
  const remark_list* remarks = d.remarks;
  bool has_remarks = false;
  // One remark in one of the six phases is enough; without a remark list the loop does not run.
  for (int phase = 0; phase < 6 && remarks; phase++) has_remarks = has_remarks || find_remark(phase, remarks);
  const int parts[3][2] = {{IDC_HE_AUCTION, d.call_count > 0},
                           {IDC_HE_PLAY, d.played_count > 0},
                           {IDC_HE_REMARKS, has_remarks}};
  // A part the deal holds starts checked; an empty one is disabled, so GetParts leaves it out.
  for (const auto& part : parts) {
    if (part[1])
      SendDlgItemMessage(part[0], owl::BM_SETCHECK, BF_CHECKED);
    else
      enable_item(this, part[0], false);
  }
  enable_item(this, IDC_HE_PICTURES, false);
  SendDlgItemMessage(IDC_HE_SYMBOLS, owl::BM_SETCHECK, BF_CHECKED);
}

// A negative form means no button was read and falls back to pictures, which export_html_page
// turns into symbols for a stored deal.
int THtmlExportDlg::GetMode() {
  int mode = read_hand_form(this);
  return mode < 0 ? HTML_PICTURES : mode;
}

int THtmlExportDlg::GetParts() {
  return (is_checked(this, IDC_HE_AUCTION) ? HTML_BIDDING : 0) |
         (is_checked(this, IDC_HE_PLAY) ? HTML_PLAY : 0) |
         (is_checked(this, IDC_HE_REMARKS) ? HTML_REMARKS : 0);
}

int export_html_page(const char* path, int mode, int parts, bool open, const full_deal* stored) {
  int result;
  if (stored) {
    HtmlDeal deal;
    fill_html_deal_from_record(&deal, stored);
    result = write_html_deal(path, &deal, mode == HTML_PICTURES ? HTML_SYMBOLS : mode, parts);
  } else {
    // The writer of the pictures must be set before write_html_export runs.
    set_hand_picture_writer(write_hand_picture);
    result = write_html_export(path, mode, parts);
  }
  // A result of 0 counts as failure, so there is no page to open.
  if (open && result != 0) open_with_default_application(path);
  return result;
}

void THtmlExportDlg::CmExport() {
  char name[300];
  make_html_export_name(name, sizeof name, stored_deal ? stored_deal->title : get_deal_title());
  std::string path;
  // Cancelling the file choice returns to the open dialog; it closes only after an export.
  if (!save_file_dialog(this, "HTML", "HTML document (*.htm)|*.htm", "", name, &path)) return;
  // The default extension when the name has none.
  size_t base = path.find_last_of('/');
  // The search starts at the last slash, so a dot in a folder name does not count: "/a.b/page"
  // becomes "/a.b/page.htm", while "/a.b/page.html" stays.
  if (path.find('.', base == std::string::npos ? 0 : base) == std::string::npos) path += ".htm";
  export_html_page(path.c_str(), GetMode(), GetParts(), is_checked(this, IDC_HE_OPEN), stored_deal);
  CmOk();
}

void THtmlExportDlg::CmHelp() {
  set_help_dialog(this);
  show_help_topic("html-export", "");
}

void open_html_export_dialog(owl::TWindow* parent, const full_deal* stored) {
  THtmlExportDlg dialog(parent, stored);
  dialog.Execute();
}
