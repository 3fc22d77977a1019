// TBidEditPage: one page of the bidding-system editor, its controls built in
// code from the convention model: a button per convention of the page (with
// group starts), the page's labels and titled boxes. A view page shows the
// states and keeps them whatever is clicked; an edit page reads them back
// when the sheet is confirmed.
#pragma once
#include <map>
#include <vector>

#include "platform/propsheet.h"

class THRadioButton;

enum ConventionPageIds : int {
  CONVENTION_ID_FIRST = 2001, DECORATION_ID_FIRST = 1001, CONVENTION_LABEL_STEP = 1000,
  // Page templates by screen class.
  IDD_CONVENTION_PAGE_0 = 131, IDD_CONVENTION_PAGE_1 = 132, IDD_CONVENTION_PAGE_NARROW = 133,
  IDD_CONVENTION_PAGE_WIDE = 134
};
const int PAGE_RADIO_MAX = 100;

// The page template of a screen class and average character width.
int convention_page_template(int screen_class, int char_width);

class TBidEditPage : public owl::TPropertyPage {
 public:
  TBidEditPage(owl::TPropertySheet* sheet, const char* title, int page_index, bool editable);
  void SetupWindow() override;
  // Response table: BN_CLICKED of every convention button (a view page puts
  // the states back).
  bool Apply() override;
  void Help() override;

  // The control of an id: a convention button wins over a box title of the
  // same id, as it is made first.
  owl::TWindow* Control(int id) const;
  int PageIndex() const { return page_index_; }

 private:
  void Build();
  void Enter(owl::TWindow* control);
  void AddDecoration(int index, int id);
  void ShowStates();

  int page_index_;
  int last_group_ = -1;
  bool editable_;
  std::map<int, owl::TWindow*> controls_;
  std::vector<THRadioButton*> radios_;
};
