// Property sheets: a modal dialog of pages on tabs with OK, Cancel, Apply
// and Help. A page takes its controls from a template of the library (a
// wxPanel object named with its number) and from controls made in code; it
// is built when it is first shown.
#pragma once
#include <string>
#include <vector>
#include "platform/window.h"

namespace owl {

class TPropertySheet;

class TPropertyPage : public TWindow {
 public:
  enum : unsigned { PSP_HASHELP = 0x20 };
  TPropertyPage(TPropertySheet* sheet, int resId, const char* title = nullptr, int iconId = 0,
                TModule* module = nullptr);
  // Reads the controls back; false keeps the sheet open.
  virtual bool Apply();
  virtual void Help();
  int GetResId() const { return res_id_; }
  TPropertySheet* GetSheet() const { return sheet_; }
  unsigned Flags = 0;
 protected:
  wxWindow* CreateNative(wxWindow* parentWx) override;
 private:
  TPropertySheet* sheet_;
  int res_id_;
};

class TPropertySheet : public TWindow {
 public:
  TPropertySheet(TWindow* parent, const char* title, int startPage = 0, bool isWizard = false,
                 unsigned flags = 0, TModule* module = nullptr);
  // Modal: IDOK after every built page applied, IDCANCEL otherwise.
  int Execute();
  void EndDialog(int retVal);
  // A page's controls changed: the Apply button is enabled.
  void PageChanged(TPropertyPage& page);
  int GetPageCount() const { return (int)pages_.size(); }
  TPropertyPage* GetPage(int index) const;
  int GetActivePage() const;
  void SelectPage(int index);
  void SetStartPage(int index) { start_page_ = index; }
  // Used by the pages.
  void AddPage(TPropertyPage* page) { pages_.push_back(page); }
  bool ApplyAll();
  bool IsApplyEnabled() const;
  // Pages are built when first shown.
  void SetupWindow() override {}
  wxWindow* GetWxHostFor(const TWindow* child) const override;
 protected:
  wxWindow* CreateNative(wxWindow* parentWx) override;
  wxWindow* GetWxClientHost() const override;
 private:
  void BuildPage(int index);
  std::vector<TPropertyPage*> pages_;
  std::vector<wxWindow*> holders_;
  int start_page_;
  int result_ = IDCANCEL;
  wxWindow* book_ = nullptr;
  wxWindow* apply_button_ = nullptr;
};

}  // namespace owl
