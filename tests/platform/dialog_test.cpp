// Dialog templates from a library folder: numeric ids, commands, radio
// groups with none checked, modal and modeless use, template controls that
// drawn windows replace.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <wx/radiobut.h>
#include <wx/wx.h>
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/frame.h"

using namespace owl;

namespace {

std::string library_folder() {
  const char* src = ZB_SOURCE_DIR_PATH;
  return std::string(src) + "/tests/platform/data/LIB/ENG";
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_init_for_tests();
    module.reset(new TModule(library_folder().c_str()));
  }
  std::unique_ptr<TModule> module;
};

void click(wxWindow* w) {
  wxCommandEvent e(dynamic_cast<wxRadioButton*>(w) ? wxEVT_RADIOBUTTON : wxEVT_BUTTON, w->GetId());
  e.SetEventObject(w);
  w->ProcessWindowEvent(e);
}

TEST_F(DialogTest, LibraryFolderAndNumericIds) {
  ASSERT_TRUE(module->IsLoaded());
  EXPECT_TRUE(module->HasTemplate(120));
  EXPECT_FALSE(module->HasTemplate(121));
  TModule missing((library_folder() + "/../XXX").c_str());
  EXPECT_FALSE(missing.IsLoaded());

  TDialog dlg(nullptr, 120, module.get());
  ASSERT_TRUE(dlg.Create());
  wxWindow* choice = dlg.GetItem(1203);
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->GetId(), 1203);
  EXPECT_EQ(dlg.GetDlgItemText(401), "start");
  dlg.SetDlgItemText(401, "S\xf8ren");  // 8-bit text: ø
  EXPECT_EQ(dlg.GetDlgItemText(401), "S\xf8ren");
  EXPECT_EQ(dlg.GetWx()->GetId(), 120);
  dlg.Destroy();

  TDialog none(nullptr, 121, module.get());
  EXPECT_EQ(none.Execute(), -1);
}

// The dialog's own handler takes its button's command; the application's
// handler of the same number is not reached.
TEST_F(DialogTest, ChoiceButtonStopsAtTheDialog) {
  TApplication app("test");
  int app_hits = 0, dialog_hits = 0;
  app.OnCommand(1203, [&] { app_hits++; });
  TDialog dlg(nullptr, 120, module.get());
  dlg.OnCommand(1203, [&] { dialog_hits++; });
  ASSERT_TRUE(dlg.Create());
  click(dlg.GetItem(1203));
  EXPECT_EQ(dialog_hits, 1);
  EXPECT_EQ(app_hits, 0);

  // Without a handler of its own the click goes nowhere else either.
  TDialog plain(nullptr, 120, module.get());
  ASSERT_TRUE(plain.Create());
  click(plain.GetItem(1203));
  EXPECT_EQ(app_hits, 0);
}

TEST_F(DialogTest, RadioGroupsMayHaveNoneChecked) {
  TDialog dlg(nullptr, 120, module.get());
  auto* north = new TRadioButton(&dlg, 301);
  auto* east = new TRadioButton(&dlg, 302);
  auto* south = new TRadioButton(&dlg, 303);
  auto* rubber = new TRadioButton(&dlg, 311);
  auto* teams = new TRadioButton(&dlg, 312);
  ASSERT_TRUE(dlg.Create());
  dlg.GetWx()->Show();
  pump_for(20);

  // The template checks none of the first group and Teams in the second.
  EXPECT_EQ(north->GetCheck() + east->GetCheck() + south->GetCheck(), 0u);
  EXPECT_EQ(teams->GetCheck(), BF_CHECKED);
  EXPECT_EQ(rubber->GetCheck(), BF_UNCHECKED);

  east->SetCheck(BF_CHECKED);
  EXPECT_EQ(east->GetCheck(), BF_CHECKED);
  south->SetCheck(BF_CHECKED);
  EXPECT_EQ(east->GetCheck(), BF_UNCHECKED);
  EXPECT_EQ(south->GetCheck(), BF_CHECKED);
  EXPECT_EQ(teams->GetCheck(), BF_CHECKED);  // the other group is untouched

  south->SetCheck(BF_UNCHECKED);
  EXPECT_EQ(north->GetCheck() + east->GetCheck() + south->GetCheck(), 0u);
  EXPECT_EQ(dlg.SendDlgItemMessage(312, BM_GETCHECK), (LRESULT)BF_CHECKED);

  // The hidden buttons take no room.
  wxWindow* hidden = dlg.GetWx()->FindWindow("zb_none");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->IsShown());
}

class ChoiceDialog : public TDialog {
 public:
  ChoiceDialog(TModule* m) : TDialog(nullptr, 120, m) {
    list = new TListBox(this, 501);
    edit = new TEdit(this, 401);
  }
  void SetupWindow() override {
    TDialog::SetupWindow();
    setup_seen = true;
    list->AddString("N\t1");
    list->AddString("S\t2");
    list->SetSelIndex(1);
  }
  bool CanClose() override { return edit->GetText() != "refuse"; }
  TListBox* list;
  TEdit* edit;
  bool setup_seen = false;
};

// Execute runs the dialog modally; the posted OK arrives inside its loop.
TEST_F(DialogTest, ModalExecuteEndsWithCommandResult) {
  ChoiceDialog dlg(module.get());
  dlg.PostMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(dlg.Execute(), IDOK);
  EXPECT_TRUE(dlg.setup_seen);
  EXPECT_FALSE(dlg.IsWindow());

  // CanClose refuses OK; Cancel still ends the dialog.
  ChoiceDialog second(module.get());
  int list_sel = -2;
  second.OnCommand(1203, [&] {
    second.edit->SetText("refuse");
    list_sel = second.list->GetSelIndex();
    second.PostMessage(WM_COMMAND, IDOK, 0);
    second.PostMessage(WM_COMMAND, IDCANCEL, 0);
  });
  second.PostMessage(WM_COMMAND, 1203, 0);
  EXPECT_EQ(second.Execute(), IDCANCEL);
  EXPECT_EQ(list_sel, 1);
}

// A template's controls that no window object stands for: rectangle, label,
// hiding. A drawn window with the same id and a template control taken
// over by a control object are not such items.
TEST_F(DialogTest, TemplateItemsWithoutWindowObjects) {
  TDialog dlg(nullptr, 120, module.get());
  auto* drawn = new TWindow(&dlg, "drawn");
  drawn->Attr.Id = 1210;
  drawn->Attr.Style = WS_CHILD | WS_VISIBLE;
  auto* choice = new TButton(&dlg, 1203);
  ASSERT_TRUE(dlg.Create());
  ASSERT_TRUE(drawn->IsWindow() && choice->IsWindow());
  wxWindow* label = dlg.GetItem(1210);
  ASSERT_NE(label, nullptr);
  ASSERT_NE(label, drawn->GetWx());  // the template's control comes first

  TRect r;
  ASSERT_TRUE(dlg.GetTemplateItemRect(1210, r));
  wxRect native = label->GetRect();
  EXPECT_EQ(r, TRect(native.x, native.y, native.x + native.width, native.y + native.height));
  EXPECT_GE(r.Width(), 120);
  std::string text;
  ASSERT_TRUE(dlg.GetTemplateItemText(1210, text));
  EXPECT_EQ(text, "Caption");
  EXPECT_TRUE(dlg.ShowTemplateItem(1210, SW_HIDE));
  EXPECT_FALSE(label->IsShown());
  EXPECT_TRUE(drawn->GetWx()->IsShown());
  EXPECT_TRUE(dlg.ShowTemplateItem(1210, SW_SHOW));
  EXPECT_TRUE(label->IsShown());

  for (int id : {1203, 999}) {  // a control object's, none
    EXPECT_FALSE(dlg.GetTemplateItemRect(id, r)) << id;
    EXPECT_FALSE(dlg.GetTemplateItemText(id, text)) << id;
    EXPECT_FALSE(dlg.ShowTemplateItem(id, SW_HIDE)) << id;
  }
  EXPECT_TRUE(dlg.GetItem(1203)->IsShown());
  dlg.Destroy();
}

}  // namespace

// Dialogs and owned windows given no place open centred on their owner's
// window; one that places itself keeps its place.
TEST_F(DialogTest, UnplacedWindowsOpenOverTheirOwner) {
  auto* owner = new TFrameWindow(nullptr, "Owner", new TWindow(nullptr));
  owner->Attr.X = 300;
  owner->Attr.Y = 200;
  owner->Attr.W = 600;
  owner->Attr.H = 400;
  ASSERT_TRUE(owner->Create());
  pump_for(100);
  wxRect o = owner->GetWx()->GetScreenRect();
  wxPoint centre(o.x + o.width / 2, o.y + o.height / 2);
  auto centred = [&](TWindow& w) {
    wxRect r = w.GetWx()->GetScreenRect();
    return std::abs(r.x + r.width / 2 - centre.x) <= 2 && std::abs(r.y + r.height / 2 - centre.y) <= 2;
  };
  auto* modeless = new TDialog(owner->GetClientWindow(), 120, module.get());
  ASSERT_TRUE(modeless->Create());
  pump_for(50);
  EXPECT_TRUE(centred(*modeless));
  auto* popup = new TWindow(owner->GetClientWindow(), "popup");
  popup->Attr.Style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
  popup->Attr.W = 200;
  popup->Attr.H = 100;
  ASSERT_TRUE(popup->Create());
  pump_for(50);
  EXPECT_TRUE(centred(*popup));
  bool modal_centred = false;
  auto* modal = new TDialog(owner->GetClientWindow(), 120, module.get());
  modal->OnCommand(1203, [&] {
    modal_centred = centred(*modal);
    modal->PostMessage(WM_COMMAND, IDCANCEL, 0);
  });
  modal->PostMessage(WM_COMMAND, 1203, 0);
  modal->Execute();
  EXPECT_TRUE(modal_centred);
  auto* placed = new TWindow(owner->GetClientWindow(), "placed");
  placed->Attr.Style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
  placed->Attr.X = 40;
  placed->Attr.Y = 50;
  placed->Attr.W = 200;
  placed->Attr.H = 100;
  ASSERT_TRUE(placed->Create());
  pump_for(50);
  EXPECT_EQ(placed->GetWx()->GetPosition(), wxPoint(40, 50));
  delete owner;  // with its windows
}
