// The print dialog: the form of the hands and the sections of the deal
// sheet; its print button prints one sheet of the current deal and leaves
// the dialog open, OK keeps the form of the hands for the program's run.
#pragma once
#include "platform/dialog.h"
#include "platform/printer.h"
#include "winkit/dialog_items.h"

enum PrintDialogIds { IDD_PRINT = 33, IDC_PD_PRINT = 100, IDC_PD_PICTURES = 102, IDC_PD_SYMBOLS = 103,
                      IDC_PD_LETTERS = 104, IDC_PD_REMARKS = 105, IDC_PD_PLAY = 106,
                      IDC_PD_AUCTION = 107, IDC_PD_HELP = 9 };

// The dialog's OK keeps the form of the hands (pictures, symbols, letters)
// for the program's run and offers it at the next opening; the reset goes
// back to pictures.
void reset_print_hand_form();

class TPrintDlg : public owl::TDialog {
 public:
  explicit TPrintDlg(owl::TWindow* parent);
  ~TPrintDlg() override;
  void SetupWindow() override;
  // Response table: 100 print, 1 OK, 9 help.
  void CmPrint();
  void CmOk() override;
  void CmHelp();

 private:
  void ResponseTable();
};

void open_print_dialog(owl::TWindow* parent);
// Prints one sheet on the chosen printer; false (with the message shown and
// the printing flag cleared) when the printer refused a step.
bool print_sheet_on(owl::TWindow* owner, const owl::TPrintDialogData& printer, int hand_form, int sections);
// The sections offered by the game state (the auction after the auction,
// the play at the end of the deal, the remarks when the deal has some)
// checked, the others disabled.
void offer_sections(owl::TDialog* d, int remarks_id, int play_id, int auction_id);
// The checked one of the three buttons of the form of the hands, 0..2; -1 none.
int read_hand_form(owl::TDialog* dialog);
