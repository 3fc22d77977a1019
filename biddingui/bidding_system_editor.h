// TNewBiddingEditDlg: the bidding-system editor, a property sheet with one
// convention page per declared page of the convention definitions. It views
// a system (the pairs' systems from the menu, any system from the system
// dialog) or edits it, rewriting the system's conventions section on OK.
#pragma once
#include "platform/propsheet.h"
#include "winkit/command_ids.h"


class TNewBiddingEditDlg : public owl::TPropertySheet {
 public:
  // The pages come from the page table that read_conventions filled.
  TNewBiddingEditDlg(owl::TWindow* parent, bool editable);
  bool IsEditable() const { return editable_; }

 private:
  bool editable_;
};

// The view of a pair's system (0 N/S, 1 E/W): never writes the file.
void edit_bidding_system(owl::TWindow* parent, int pair);
// The view of the named system.
void view_system_conventions(owl::TWindow* parent, const char* name);
// Edits the named system; true when the sheet ended with OK (the system
// file is rewritten then; a failure is shown with text 77).
bool edit_system_conventions(owl::TWindow* parent, const char* name);
