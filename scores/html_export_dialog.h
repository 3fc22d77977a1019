// The HTML export dialog: how the hands are shown and which tables the page
// gets; its export button asks for the file, writes the page and its
// pictures and, when asked, opens the page with the desktop's program. The
// deal is the one on the table or a stored deal (a score table's board),
// which has no hand windows to picture: its hands are text.
#pragma once
#include "platform/dialog.h"

struct full_deal;

enum HtmlExportIds { IDD_HTML_EXPORT = 34, IDC_HE_EXPORT = 100, IDC_HE_OPEN = 101,
                     IDC_HE_PICTURES = 102, IDC_HE_SYMBOLS = 103, IDC_HE_LETTERS = 104,
                     IDC_HE_REMARKS = 105, IDC_HE_PLAY = 106, IDC_HE_AUCTION = 107, IDC_HE_HELP = 9 };

class THtmlExportDlg : public owl::TDialog {
 public:
  // stored: the deal to export (the caller keeps it); null: the table's.
  explicit THtmlExportDlg(owl::TWindow* parent, const full_deal* stored = nullptr);
  ~THtmlExportDlg() override;
  void SetupWindow() override;
  // Response table: 100 export, 1 OK, 9 help.
  void CmExport();
  void CmHelp();

  // The choices as the writer takes them.
  int GetMode();
  int GetParts();

 private:
  void ResponseTable();
  const full_deal* stored_deal;
};

void open_html_export_dialog(owl::TWindow* parent, const full_deal* stored = nullptr);
// Writes the page of the current deal with its pictures, or of the stored
// deal (pictures asked: symbols); opens it when asked (by argument vector,
// never a shell). Answers the writer's result.
int export_html_page(const char* path, int mode, int parts, bool open, const full_deal* stored = nullptr);
