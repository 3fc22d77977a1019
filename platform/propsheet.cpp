// Property sheets on a notebook in a plain dialog.
#include "platform/propsheet.h"
#include <wx/notebook.h>
#include <wx/xrc/xmlres.h>
#include "platform/dialog.h"
#include "platform/native.h"

namespace owl {

namespace {
const int ID_APPLY = 0x3021;  // the sheet's own buttons
const int ID_HELP_BUTTON = 0x0009;
}  // namespace

TPropertyPage::TPropertyPage(TPropertySheet* sheet, int resId, const char* title, int,
                             TModule* module)
    : TWindow(sheet, title, module), sheet_(sheet), res_id_(resId) {
  // WS_CHILD makes TWindow::Create() fail when there is no native parent, so a page cannot open as
  // a window of its own. The base constructor has already put the page among the sheet's
  // children_, which owns it; AddPage() below adds it to pages_, whose order becomes the tab
  // order.
  Attr.Style = WS_CHILD | WS_VISIBLE;
  if (module) module_ = module;
  sheet->AddPage(this);
}

// Tries the template res_id_ of the module first. Without a module, or when loading fails, an
// empty panel takes its place, so that controls made in code still have a parent.
wxWindow* TPropertyPage::CreateNative(wxWindow* parentWx) {
  auto* panel = new wxPanel;
  if (!module_ || !module_->LoadPanel(panel, parentWx, res_id_)) {
    delete panel;
    panel = new wxPanel(parentWx, wxID_ANY);
  }
  bind_command_events(panel);
  // Relies on parentWx having a sizer: TPropertySheet::CreateNative() gives one to the page's
  // holder.
  parentWx->GetSizer()->Add(panel, 1, wxEXPAND);
  parentWx->Layout();
  return panel;
}

bool TPropertyPage::Apply() { return true; }
void TPropertyPage::Help() {}

TPropertySheet::TPropertySheet(TWindow* parent, const char* title, int startPage, bool, unsigned,
                               TModule* module)
    : TWindow(parent, title, module), start_page_(startPage) {
  Attr.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
}

TPropertyPage* TPropertySheet::GetPage(int index) const {
  return index >= 0 && index < (int)pages_.size() ? pages_[index] : nullptr;
}

wxWindow* TPropertySheet::GetWxClientHost() const { return GetWx(); }

// Pages and holders are matched by index. A page added after the notebook was made has no holder,
// and it falls back to the dialog like other children.
wxWindow* TPropertySheet::GetWxHostFor(const TWindow* child) const {
  for (size_t i = 0; i < pages_.size() && i < holders_.size(); i++)
    if (pages_[i] == child) return holders_[i];
  return GetWx();
}

wxWindow* TPropertySheet::CreateNative(wxWindow* parentWx) {
  auto* dlg = new wxDialog(parentWx, wxID_ANY, wxs(title_.c_str()), wxDefaultPosition, wxDefaultSize,
                           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  auto* book = new wxNotebook(dlg, wxID_ANY);
  book_ = book;
  holders_.clear();
  bool help = false;
  // One holder per page, in the order of pages_, so that one index serves the tab, the holder and
  // the page. The page's own panel comes later, from BuildPage().
  for (TPropertyPage* p : pages_) {
    auto* holder = new wxPanel(book, wxID_ANY);
    holder->SetSizer(new wxBoxSizer(wxVERTICAL));
    book->AddPage(holder, wxs(p->GetTitle()));
    holders_.push_back(holder);
    help = help || (p->Flags & TPropertyPage::PSP_HASHELP);
  }
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(dlg, wxID_OK, "OK"), 0, wxALL, 4);
  buttons->Add(new wxButton(dlg, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
  auto* apply = new wxButton(dlg, ID_APPLY, "Apply");
  apply->Enable(false);
  apply_button_ = apply;
  buttons->Add(apply, 0, wxALL, 4);
  if (help) buttons->Add(new wxButton(dlg, ID_HELP_BUTTON, "Help"), 0, wxALL, 4);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(book, 1, wxEXPAND | wxALL, 4);
  top->Add(buttons, 0, wxEXPAND);
  dlg->SetSizer(top);

  book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
    e.Skip();
    BuildPage(e.GetSelection());
  });
  dlg->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
    switch (e.GetId()) {
      case wxID_OK:
        if (ApplyAll()) EndDialog(IDOK);
        break;
      case wxID_CANCEL: EndDialog(IDCANCEL); break;
      case ID_APPLY:
        if (ApplyAll()) apply_button_->Enable(false);
        break;
      case ID_HELP_BUTTON:
        if (TPropertyPage* p = GetPage(GetActivePage())) p->Help();
        break;
      default: e.Skip(); break;
    }
  });
  // There is no Skip(), so the toolkit's own close handling does not run: closing counts as
  // Cancel, and Execute() destroys the dialog afterwards.
  dlg->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndDialog(IDCANCEL); });
  return dlg;
}

void TPropertySheet::BuildPage(int index) {
  TPropertyPage* p = GetPage(index);
  // The IsWindow() test keeps a page from being made twice when its tab is shown again.
  if (!p || p->IsWindow() || index >= (int)holders_.size()) return;
  p->Create();
  holders_[index]->Layout();
}

int TPropertySheet::Execute() {
  result_ = IDCANCEL;
  if (!IsWindow() && !Create()) return -1;
  auto* book = static_cast<wxNotebook*>(book_);
  // A start page out of range falls back to the first: with 3 pages, both 5 and -1 give 0.
  int start = start_page_ >= 0 && start_page_ < (int)pages_.size() ? start_page_ : 0;
  BuildPage(start);
  // ChangeSelection() sends no page-changed event, which is why BuildPage() is called by hand
  // before it. SelectPage() uses SetSelection(), whose event builds the page.
  if (book->GetPageCount() > 0) book->ChangeSelection(start);
  GetWx()->Fit();
  static_cast<wxDialog*>(GetWx())->ShowModal();
  int r = result_;
  Destroy(r);
  return r;
}

// result_ is stored first because Execute() returns it and ignores what ShowModal() gives. Outside
// the modal loop the call just records the result.
void TPropertySheet::EndDialog(int retVal) {
  result_ = retVal;
  auto* d = static_cast<wxDialog*>(GetWx());
  if (d && d->IsModal()) d->EndModal(retVal);
}

// Stops at the first page that refuses; the pages before it have been applied by then. Pages not
// built yet are passed over, as they have no controls to read.
bool TPropertySheet::ApplyAll() {
  for (TPropertyPage* p : pages_)
    if (p->IsWindow() && !p->Apply()) return false;
  return true;
}

void TPropertySheet::PageChanged(TPropertyPage&) {
  if (apply_button_) apply_button_->Enable(true);
}

bool TPropertySheet::IsApplyEnabled() const { return apply_button_ && apply_button_->IsEnabled(); }

int TPropertySheet::GetActivePage() const {
  return book_ ? static_cast<wxNotebook*>(book_)->GetSelection() : -1;
}

void TPropertySheet::SelectPage(int index) {
  if (book_ && index >= 0 && index < (int)pages_.size()) static_cast<wxNotebook*>(book_)->SetSelection(index);
}

}  // namespace owl
