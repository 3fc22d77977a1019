/*
 * Lets the user choose how the hands and which parts of the deal go on paper, then prints a sheet
 * without closing the dialog. SetupWindow presets the buttons from the game state and from the
 * kept form; CmPrint turns the buttons into a form number and section bits, asks for a printer and
 * hands all of it to print_sheet_on. The kept form is shared between openings: CmOk writes it and
 * SetupWindow reads it, so printing alone does not change what the next opening offers.
 */
#include "scores/print_dialog.h"
#include "core/deal_record.h"
#include "core/game_state.h"
#include "core/help.h"
#include "core/log.h"
#include "platform/controls.h"
#include "platform/printer.h"
#include "platform/system.h"
#include "table/deal_sheet.h"
#include "winkit/formatted_text.h"
#include "winkit/message_box.h"
#include "winkit/printing.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

namespace {

const int TEXT_CANNOT_OPEN = 77;
// The position in this array is the form number: 0 pictures, 1 symbols, 2 letters. read_hand_form
// returns that position and SetupWindow uses it as an index, so reordering the entries changes
// what is printed.
const int FORM_IDS[3] = {IDC_PD_PICTURES, IDC_PD_SYMBOLS, IDC_PD_LETTERS};
int kept_hand_form = 0;

// A remark line of the sheet through the formatted-text renderer (its
// colours and suit codes), in the sheet's font.
void draw_remark_line(owl::TDC& dc, int x, int y, const char* line) {
  set_formatted_text_state(21, 21, 0, nullptr);
  int factor;
  draw_formatted_text(dc, x, y, line, true, &factor);
}

}  // namespace

void reset_print_hand_form() { kept_hand_form = 0; }

// A section that is not offered is disabled and not checked here, so CmPrint leaves its bit out of
// the sections.
void offer_sections(owl::TDialog* d, int remarks_id, int play_id, int auction_id) {
  int gstat = get_gstat();
  if (gstat > GSTAT_AUCTION) d->SendDlgItemMessage(auction_id, owl::BM_SETCHECK, BF_CHECKED);
  else enable_item(d, auction_id, false);
  if (gstat > 7) d->SendDlgItemMessage(play_id, owl::BM_SETCHECK, BF_CHECKED);
  else enable_item(d, play_id, false);
  if (has_work_remarks()) d->SendDlgItemMessage(remarks_id, owl::BM_SETCHECK, BF_CHECKED);
  else enable_item(d, remarks_id, false);
}

int read_hand_form(owl::TDialog* dialog) {
  for (int form = 0; form < 3; form++)
    if (is_checked(dialog, FORM_IDS[form])) return form;
  return -1;
}

TPrintDlg::TPrintDlg(owl::TWindow* parent) : TDialog(parent, IDD_PRINT, get_language_module()) {
  // The control objects belong to this dialog as their parent window, which deletes them; that is
  // why no pointers are kept.
  for (int id : {IDC_PD_PICTURES, IDC_PD_SYMBOLS, IDC_PD_LETTERS}) new owl::TRadioButton(this, id);
  for (int id : {IDC_PD_REMARKS, IDC_PD_PLAY, IDC_PD_AUCTION}) new owl::TCheckBox(this, id);
  new owl::TButton(this, IDC_PD_PRINT);
  ResponseTable();
}

TPrintDlg::~TPrintDlg() = default;

void TPrintDlg::ResponseTable() {
  OnCommand(IDC_PD_PRINT, [this] { CmPrint(); });
  OnCommand(IDC_PD_HELP, [this] { CmHelp(); });
}

void TPrintDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  enable_item(this, IDC_PD_PRINT, get_gstat() != GSTAT_NO_DEAL);
  offer_sections(this, IDC_PD_REMARKS, IDC_PD_PLAY, IDC_PD_AUCTION);
  // The range test guards the index into FORM_IDS.
  if (kept_hand_form >= 0 && kept_hand_form <= 2)
    SendDlgItemMessage(FORM_IDS[kept_hand_form], owl::BM_SETCHECK, BF_CHECKED);
}

bool print_sheet_on(owl::TWindow* owner, const owl::TPrintDialogData& printer, int hand_form,
                    int sections) {
  // The drawer has to be set before print_deal_sheet runs. The page size is then read before
  // set_sheet_mapping changes the coordinates of the DC.
  set_sheet_line_drawer(draw_remark_line);
  begin_wait_cursor();
  owl::TPrintDC* dc = create_printer_dc(printer);
  owl::TSize page = get_sheet_page_size(*dc);
  bool ok = start_print_document(*dc) > 0;
  if (ok) {
    set_sheet_mapping(*dc, page.cx, page.cy);
    ok = print_deal_sheet(*dc, hand_form, sections, page.cx, page.cy);
  }
  // The document is ended only if starting it and drawing the sheet both succeeded. The clean-up
  // below runs on both paths.
  if (ok) ok = end_print_document(*dc) > 0;
  // A document not ended is abandoned with its DC.
  clear_printing_flag();
  delete dc;
  end_wait_cursor();
  if (!ok) {
    // The message names the output file if there is one, else the printer, else "lp". With file
    // "a.ps" and printer "office" it shows "a.ps".
    const char* target = !printer.file.empty() ? printer.file.c_str()
                         : !printer.printer.empty() ? printer.printer.c_str() : "lp";
    log_message(LOG_SYSERR, "The deal sheet could not be printed on %s\n", target);
    show_message_box(owner, 4, MB_OK, TEXT_CANNOT_OPEN, nullptr, nullptr, target);
  }
  return ok;
}

void TPrintDlg::CmPrint() {
  int form = read_hand_form(this);
  if (form < 0) form = 0;
  // One bit per checked box; with none checked the value is 0.
  int sections = (is_checked(this, IDC_PD_AUCTION) ? SHEET_AUCTION : 0) |
                 (is_checked(this, IDC_PD_PLAY) ? SHEET_PLAY : 0) |
                 (is_checked(this, IDC_PD_REMARKS) ? SHEET_REMARKS : 0);
  owl::TPrintDialogData printer;
  // Cancelling the printer choice returns to the open dialog with nothing printed.
  if (!choose_printer(this, &printer)) return;
  print_sheet_on(this, printer, form, sections);
}

void TPrintDlg::CmOk() {
  int form = read_hand_form(this);
  // With no button checked (-1) the form kept earlier stays.
  if (form >= 0) kept_hand_form = form;
  TDialog::CmOk();
}

void TPrintDlg::CmHelp() {
  set_help_dialog(this);
  show_help_topic("printing", "");
}

void open_print_dialog(owl::TWindow* parent) {
  TPrintDlg dialog(parent);
  dialog.Execute();
}
