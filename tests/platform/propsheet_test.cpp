// Property sheets: pages from templates and from code, built when shown,
// applied on OK; radio groups made in code start with none checked.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <wx/wx.h>
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/propsheet.h"

using namespace owl;

namespace {

// Carries the test's steps into the sheet's own message loop, since Execute does not return until
// the sheet closes.
const UINT MSG_DRIVE = WM_USER + 50;

class TemplatePage : public TPropertyPage {
 public:
  // A click on the check box reports this page as changed, which is what enables the sheet's
  // Apply.
  TemplatePage(TPropertySheet* s, TModule* m) : TPropertyPage(s, 51, "Mouse", 0, m) {
    check = new TCheckBox(this, 1301);
    edit = new TEdit(this, 1302);
    OnNotify(1301, BN_CLICKED, [this] { GetSheet()->PageChanged(*this); });
  }
  void SetupWindow() override {
    TPropertyPage::SetupWindow();
    setups++;
  }
  // Copies the values out while the controls still exist; the test reads them after Execute, when
  // the sheet's window is gone.
  bool Apply() override {
    applied_text = edit->GetText();
    applied_check = check->GetCheck();
    return true;
  }
  TCheckBox* check;
  TEdit* edit;
  int setups = 0;
  std::string applied_text;
  // Starts at 9, neither checked nor unchecked, so a skipped Apply shows up.
  UINT applied_check = 9;
};

class CodePage : public TPropertyPage {
 public:
  CodePage(TPropertySheet* s) : TPropertyPage(s, 999, "Conventions") {
    a = new TRadioButton(this, 2001, "Stayman", 10, 10, 150, 20, true);
    b = new TRadioButton(this, 2002, "Jacoby", 10, 40, 150, 20);
  }
  bool Apply() override {
    applies++;
    return true;
  }
  TRadioButton *a, *b;
  int applies = 0;
};

TEST(PropertySheetTest, PagesBuildWhenShownAndApplyOnOk) {
  platform_init_for_tests();
  const char* src = getenv("ZB_SOURCE_DIR");
  // Without ZB_SOURCE_DIR the templates are looked up from the current directory.
  TModule module((std::string(src ? src : ".") + "/tests/platform/data/LIB/ENG").c_str());
  TPropertySheet sheet(nullptr, "Preferences", 0, false, 0, &module);
  auto* first = new TemplatePage(&sheet, &module);
  auto* second = new CodePage(&sheet);
  EXPECT_EQ(sheet.GetPageCount(), 2);

  bool drove = false;
  first->OnMessage(MSG_DRIVE, [&](WPARAM, LPARAM) -> LRESULT {
    drove = true;
    EXPECT_TRUE(first->IsWindow());
    EXPECT_FALSE(second->IsWindow());  // not shown yet
    EXPECT_EQ(first->edit->GetText(), "NOTEPAD");
    EXPECT_FALSE(sheet.IsApplyEnabled());
    // Check sets only the state here; the event sent by hand then runs the BN_CLICKED handler, and
    // Apply becomes enabled.
    first->check->Check();
    wxCommandEvent click(wxEVT_CHECKBOX, 1301);
    click.SetEventObject(first->check->GetWx());
    first->check->GetWx()->ProcessWindowEvent(click);
    EXPECT_TRUE(sheet.IsApplyEnabled());
    first->edit->SetText("vi");

    // Pages count from 0, so this shows the second one and thereby creates its window.
    sheet.SelectPage(1);
    EXPECT_TRUE(second->IsWindow());
    EXPECT_EQ(second->a->GetCheck() + second->b->GetCheck(), 0u);
    second->b->SetCheck(BF_CHECKED);
    // Checking one button must clear the other, yet unchecking it afterwards leaves the group with
    // none checked.
    second->a->SetCheck(BF_CHECKED);
    EXPECT_EQ(second->b->GetCheck(), BF_UNCHECKED);
    second->a->SetCheck(BF_UNCHECKED);
    EXPECT_EQ(second->a->GetCheck() + second->b->GetCheck(), 0u);

    // Pressing OK has to come last: it applies both pages and lets Execute return IDOK.
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    wxWindow* okb = sheet.GetWx()->FindWindow(wxID_OK);
    ok.SetEventObject(okb);
    okb->ProcessWindowEvent(ok);
    return 0;
  });
  // Posted before Execute, as that call blocks; the message waits until the sheet's loop picks it
  // up.
  first->PostMessage(MSG_DRIVE);
  EXPECT_EQ(sheet.Execute(), IDOK);
  EXPECT_TRUE(drove);
  EXPECT_EQ(first->setups, 1);
  EXPECT_EQ(first->applied_text, "vi");
  EXPECT_EQ(first->applied_check, BF_CHECKED);
  EXPECT_EQ(second->applies, 1);
  EXPECT_FALSE(sheet.IsWindow());
}

}  // namespace
