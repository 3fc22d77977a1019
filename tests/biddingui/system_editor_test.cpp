// The bidding-system dialog and editor on screen with the real game core,
// files and convention registry: a convention switched off in the editor is
// saved into the system file (only its line changes) and the engine takes
// the system again; the view keeps the file; the copy takes plain names and
// switches the family; a system in use is not deleted; real clicks: a right
// click shows a convention's help, a second click clears a radio button;
// export and import through the loopback exchange server. Screenshots go to
// the shot folder.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bidding/bid_services.h"
#include "bidding/config_services.h"
#include "bidding/conventions.h"
#include "bidding/knowledge.h"
#include "bidding/rule_files.h"
#include "biddingui/bidding_system_dialog.h"
#include "biddingui/bidding_system_editor.h"
#include "biddingui/bidsys_export_dialog.h"
#include "biddingui/bidsys_import_dialog.h"
#include "biddingui/convention_model.h"
#include "biddingui/convention_page.h"
#include "biddingui/new_copy_dialog.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "core/window_hooks.h"
#include "files/bidding_systems.h"
#include "files/config_record.h"
#include "net/web_exchange.h"
#include "net/web_request.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "tests/net/web_test_server.h"
#include "tests/platform/step_driver.h"
#include "tests/platform/ui_input.h"
#include "tests/platform/window_pictures.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_install.h"
#include "winkit/dialog_items.h"

using namespace owl;

namespace {

// Runs the real dialogs by scripts. A test hands the step driver a list of lambdas and then makes
// the call that opens a dialog. The steps run inside that call, find the open windows through
// their parents' child lists, work them and note what they see in locals of the test. Once the
// call is back, the test compares those notes, the system file on disk and the engine's answer
// about its conventions. Message boxes never reach the screen: a hook keeps their texts and gives
// the answer set beforehand.
std::string source_file(const std::string& relative) { return read_file(std::string(ZB_SOURCE_DIR_PATH "/") + relative); }
std::string fixture(const char* name) { return source_file(std::string("tests/biddingui/fixtures/") + name); }

// SetUp writes these names into the rule identifier table and adds the same names to the registry,
// so a new name here enters both. A name asked of engine_has has to be in the list.
const char* const CONVENTIONS[] = {"S-Stayman", "NT-15-17", "NT-12-14", "J-Jacoby", "NT-16-18", "W-weak-two",
                                   "M-Multi", "B-Gambling", "Q-Lebensohl", "O-Michaels"};

// File-wide because the message box hook is a plain function and can't reach a test's locals.
// Steps clear it before an action whose box they want to tell from earlier ones.
std::vector<std::string> box_texts;
// The button each recorded box reports as pressed. A step that answers No sets IDYES again, or the
// later questions of the run would be declined too.
int box_answer = IDYES;
// Answers at once without opening a window, so code that asks a question goes on inside the same
// step.
int record_box(const char* text, const char*, UINT) {
  box_texts.push_back(text);
  return box_answer;
}

// Looks at direct children only: the editor opened from the dialog is sought under the dialog, not
// under the owner. A child object may exist without a window, hence IsWindow before the
// visibility. Null serves two kinds of step, the one waiting for a window to open and the one
// waiting for it to close.
template <class D>
D* open_child(TWindow* parent) {
  for (TWindow* w : parent->Children())
    if (auto* d = dynamic_cast<D*>(w))
      if (d->IsWindow() && d->IsWindowVisible()) return d;
  return nullptr;
}

// The identifiers come from the table SetUp writes and loads, so this is of use only after
// load_id_table.
int16_t rule_id(const char* name) { return (int16_t)find_id_by_name(nullptr, nullptr, name); }
// The query takes up to four identifiers; the unused places hold -1. Seats 0 and 1 belong to
// different pairs, so asking both covers both loaded systems.
bool engine_has(int seat, const char* name) {
  int ids[4] = {rule_id(name), -1, -1, -1};
  return is_convention_on(seat, ids);
}

// The pointer leads into the editor's own list, which is emptied when the editor's run ends. Use
// it inside a step and don't keep it.
const convention_entry* entry(const char* name) {
  for (const convention_entry& e : conventions())
    if (strcmp(e.name, name) == 0) return &e;
  return nullptr;
}

// Every test gets its own temporary installation with an A and a D system, both pairs playing
// A-SAYC-I, and a small owner window for the dialogs. The order in SetUp matters: files, install
// directory, state resets, identifiers, registry, and then the pairs' systems, which need all of
// those.
struct SystemEditor : ::testing::Test {
  TempInstall install;
  // Owned by the fixture, created in SetUp and deleted in TearDown. It is the parent under which
  // the steps look for the first dialog.
  TWindow* owner = nullptr;
  StepDriver driver;

  void SetUp() override {
    platform_init_for_tests();
    // The program's own dialog resources, so the control numbers used in the steps are those of
    // the real dialogs.
    for (const char* t : {"D4", "D5", "D124", "D125", "D131"})
      install.write(std::string("LIB/ENG/") + t + ".xrc", source_file(std::string("data/LIB/ENG/") + t + ".xrc"));
    install.write("LIB/STRINGS/ZT-S-E.INP", source_file("data/LIB/STRINGS/ZT-S-E.INP"));
    install.write("MANUAL/BID-CNV.HLZ", fixture("BID-CNV.HLZ"));
    install.write("CONFIG/BIDRULE/A-SAYC-I.RCE", fixture("A-SAYC-I.RCE"));
    // A second family with an empty convention list. It gives the family filter something to hide
    // under A and exactly one system to show under D.
    install.write("CONFIG/BIDRULE/D-GER-T.RCE", ".description.eng = \"German test system\"\nConventions\n\n");
    set_install_dir(install.dir().c_str());
    reset_log_state();
    reset_language_state();
    reset_game_state();
    load_text_files();
    set_message_box_hook(record_box);
    box_texts.clear();
    box_answer = IDYES;
    // The fixture's conventions as the rule identifiers and roots of the
    // engine's registry, which reads the systems of the pairs.
    std::string ids;
    for (const char* n : CONVENTIONS) ids += std::string("a 12 ") + n + "\n";
    install.write("BIDRULE/CMP/bas.idx", ids);
    ASSERT_EQ(1, load_id_table(1));
    // The registry is global and may hold items of an earlier test. It is filled by identifier, so
    // the table has to be loaded by now.
    reset_convention_registry();
    for (const char* n : CONVENTIONS) add_convention_item(rule_id(n));
    set_convention_reader(make_convention);
    reset_bidding_systems();
    // Both pairs take the same system: one edit must then reach both, and the system counts as in
    // use.
    ASSERT_EQ(1, load_pair_bidding_system(0, "A-SAYC-I", true));
    ASSERT_EQ(1, load_pair_bidding_system(1, "A-SAYC-I", true));
    owner = new TWindow(nullptr, "owner");
    owner->Attr.Style = WS_POPUP | WS_VISIBLE;
    owner->Attr.W = owner->Attr.H = 50;
    owner->Create();
  }
  // The hook goes first, so that nothing closing from here on is recorded as a box of the test.
  void TearDown() override {
    set_message_box_hook(nullptr);
    owner->Destroy();
    delete owner;
  }
};

// Clears one check box in the editor and expects three results: the file loses exactly that line,
// neither pair has the convention any more, and the untouched J-Jacoby stays on.
TEST_F(SystemEditor, ConventionSwitchedOffIsSavedInItsLineAndTheEngineReloadsIt) {
  EXPECT_TRUE(engine_has(0, "S-Stayman"));
  EXPECT_TRUE(engine_has(1, "S-Stayman"));
  EXPECT_TRUE(engine_has(0, "J-Jacoby"));
  const std::string before = install.read("CONFIG/BIDRULE/A-SAYC-I.RCE");
  TBiddingSystemDlg* dialog = nullptr;
  TNewBiddingEditDlg* sheet = nullptr;
  bool checked_before = false, done = false;
  driver.Run({
      [&] {
        // A step that returns false is run again later, so this waits until the dialog is on
        // screen.
        dialog = open_child<TBiddingSystemDlg>(owner);
        if (!dialog) return false;
        // The N/S system's family is chosen and the system selected and shown.
        EXPECT_TRUE(is_checked(dialog, 160));
        // Two systems are installed, but the list shows those of the chosen family, and D-GER-T is
        // not of family A.
        EXPECT_EQ(dialog->Systems->GetCount(), 1);
        EXPECT_EQ(dialog->Systems->GetSelIndex(), 0);
        EXPECT_EQ(dialog->NsSystem->GetString(0), "A-SAYC-I\tStandard American (test)");
        EXPECT_EQ(dialog->EwSystem->GetString(0), "A-SAYC-I\tStandard American (test)");
        return true;
      },
      [&] {
        save_screen_shot(*dialog, "bidding-systems.png", false);
        // Posted, not called: the editor runs its own message loop, and a direct call would keep
        // this step from returning until the editor had closed.
        dialog->PostMessage(WM_COMMAND, IDC_BS_EDIT, 0);
        return true;
      },
      [&] {
        sheet = open_child<TNewBiddingEditDlg>(dialog);
        if (!sheet) return false;
        EXPECT_TRUE(sheet->IsEditable());
        EXPECT_EQ(sheet->GetPageCount(), 2);
        EXPECT_EQ(sheet->GetCaption(), "Bidding system A-SAYC-I");
        auto* page = dynamic_cast<TBidEditPage*>(sheet->GetPage(0));
        auto* stayman = dynamic_cast<TCheckBox*>(page->Control(entry("S-Stayman")->control_id));
        // In OWL a radio button derives from the check box class, so this cast holds for either
        // kind of button.
        auto* fixed = dynamic_cast<TCheckBox*>(page->Control(entry("NT-15-17")->control_id));
        // Returns true in spite of the failure, so that the later steps still close both windows
        // instead of the run waiting here. An ASSERT can't stand in a lambda that returns bool.
        if (!stayman || !fixed) {
          ADD_FAILURE() << "no buttons";
          return true;
        }
        checked_before = stayman->GetCheck() == BF_CHECKED;
        EXPECT_FALSE(fixed->IsWindowEnabled());  // set by the system
        stayman->SetCheck(BF_UNCHECKED);
        return true;
      },
      [&] {
        save_screen_shot(*sheet, "bidding-system-editor.png", false);
        // ApplyAll may refuse; the editor is then left open, and the next step would keep waiting
        // for it to go.
        if (sheet->ApplyAll()) sheet->EndDialog(IDOK);
        return true;
      },
      [&] {
        // OK for the outer dialog is posted only after the editor has closed.
        if (open_child<TNewBiddingEditDlg>(dialog)) return false;
        dialog->PostMessage(WM_COMMAND, IDOK, 0);
        done = true;
        return true;
      },
  });
  // Comes back when the dialog has closed. The window pointers set by the steps must not be used
  // after this.
  open_bidding_system_dialog(owner);
  ASSERT_TRUE(done);
  EXPECT_TRUE(checked_before);
  EXPECT_TRUE(box_texts.empty());
  std::string want = before;
  // Were the line not in the fixture, find would give npos and erase would throw out_of_range, so
  // the comparison can't hold by accident.
  want.erase(want.find("Y S-Stayman\n"), strlen("Y S-Stayman\n"));
  EXPECT_EQ(install.read("CONFIG/BIDRULE/A-SAYC-I.RCE"), want);
  // The system in use by both pairs was taken again at once.
  EXPECT_FALSE(engine_has(0, "S-Stayman"));
  EXPECT_FALSE(engine_has(1, "S-Stayman"));
  EXPECT_TRUE(engine_has(0, "J-Jacoby"));
}

// Tries to change a view in two ways, by a click's notification and by a button cleared behind the
// sheet's back before ApplyAll. Neither may reach the file.
TEST_F(SystemEditor, ViewShowsTheStatesAndNeverWrites) {
  const std::string before = install.read("CONFIG/BIDRULE/A-SAYC-I.RCE");
  bool done = false;
  driver.Run({[&] {
    auto* sheet = open_child<TNewBiddingEditDlg>(owner);
    if (!sheet) return false;
    EXPECT_FALSE(sheet->IsEditable());
    sheet->SelectPage(1);
    auto* page = dynamic_cast<TBidEditPage*>(sheet->GetPage(1));
    // Named in the system, a B convention is shown; a Q convention is not.
    EXPECT_NE(page->Control(entry("B-Gambling")->control_id), nullptr);
    // -1 marks a convention that was given no control on the pages.
    EXPECT_EQ(entry("Q-Lebensohl")->control_id, -1);
    auto* gambling = dynamic_cast<TCheckBox*>(page->Control(entry("B-Gambling")->control_id));
    EXPECT_EQ(gambling->GetCheck(), (UINT)BF_CHECKED);
    // A click on a view page changes nothing.
    gambling->SetCheck(BF_UNCHECKED);
    // The button was cleared by hand first, as a real click would leave it. The notification has
    // to put the system's own state back.
    page->DispatchCommand(gambling->GetId(), BN_CLICKED);
    EXPECT_EQ(gambling->GetCheck(), (UINT)BF_CHECKED);
    save_screen_shot(*sheet, "bidding-system-view.png", false);
    // Cleared again, this time without a notification, so ApplyAll meets a page that differs from
    // the system.
    gambling->SetCheck(BF_UNCHECKED);
    if (sheet->ApplyAll()) sheet->EndDialog(IDOK);
    done = true;
    return true;
  }});
  edit_bidding_system(owner, 0);
  ASSERT_TRUE(done);
  EXPECT_EQ(install.read("CONFIG/BIDRULE/A-SAYC-I.RCE"), before);
  EXPECT_TRUE(conventions().empty());  // freed after the run
}

// One run through the dialog: family filter, copy under a refused and an accepted name, deletion
// of a system in use and of a free one, and the question on leaving.
TEST_F(SystemEditor, CopyTakesPlainNamesSwitchesTheFamilyAndSystemsInUseStay) {
  TBiddingSystemDlg* dialog = nullptr;
  bool done = false;
  std::string bad_name_box, in_use_box;
  driver.Run({
      [&] {
        dialog = open_child<TBiddingSystemDlg>(owner);
        if (!dialog) return false;
        // Family D hides the A system; the pair's line stays.
        dialog->SetFamily('D');
        EXPECT_EQ(dialog->Systems->GetCount(), 1);
        EXPECT_EQ(dialog->Systems->GetString(0).substr(0, 7), "D-GER-T");
        EXPECT_EQ(dialog->NsSystem->GetCount(), 1);
        EXPECT_FALSE(is_checked(dialog, 160));
        EXPECT_TRUE(is_checked(dialog, 163));
        // Back to family A, so that the copy starts from A-SAYC-I, as the caption checked in the
        // next step shows.
        dialog->SetFamily('A');
        dialog->PostMessage(WM_COMMAND, IDC_BS_COPY, 0);
        return true;
      },
      [&] {
        auto* copy = open_child<TNewCopyDlg>(dialog);
        if (!copy) return false;
        EXPECT_EQ(copy->GetCaption(), "Copy Bidding system A-SAYC-I");
        // The blank inside the name is refused with a box, and the copy dialog stays open for the
        // next try.
        copy->Name->SetText("my copy");
        copy->CmOk();
        if (!box_texts.empty()) bad_name_box = box_texts.back();
        // Blanks around a name are dropped: the list and the file name later say Zed-1.
        copy->Name->SetText("  Zed-1 ");
        copy->Description->SetText("My own");
        save_screen_shot(*copy, "bidding-system-copy.png", false);
        copy->CmOk();
        return true;
      },
      [&] {
        if (open_child<TNewCopyDlg>(dialog)) return false;
        // The copy's family is chosen (other) and the copy listed.
        EXPECT_TRUE(is_checked(dialog, 168));
        // A-SAYC-I is listed under A and D-GER-T under D, while Zed-1 comes under V, whose button
        // is 168.
        EXPECT_EQ(dialog->family, 'V');
        EXPECT_EQ(dialog->Systems->GetCount(), 1);
        EXPECT_EQ(dialog->Systems->GetString(0), "Zed-1\tMy own");
        // X lists the systems of all families, so both A-SAYC-I and Zed-1 can be picked below.
        dialog->SetFamily('X');
        // A row is the name, a tab and the description, so the row is matched by how it starts.
        for (int i = 0; i < dialog->Systems->GetCount(); i++)
          if (dialog->Systems->GetString(i).rfind("A-SAYC-I", 0) == 0) dialog->Systems->SetSelIndex(i);
        box_texts.clear();
        // Boxes are answered Yes here, and still the system has to stay: being in use rules the
        // deletion out whatever the answer.
        dialog->DeleteSelected();
        if (!box_texts.empty()) in_use_box = box_texts.back();
        for (int i = 0; i < dialog->Systems->GetCount(); i++)
          if (dialog->Systems->GetString(i).rfind("Zed-1", 0) == 0) dialog->Systems->SetSelIndex(i);
        // The same call for a system no pair plays. With Yes as the answer its file goes.
        dialog->DeleteSelected();
        return true;
      },
      [&] {
        save_screen_shot(*dialog, "bidding-systems-all.png", false);
        // A selection made but not used is asked about; No keeps the dialog.
        dialog->selection_used = false;
        box_texts.clear();
        box_answer = IDNO;
        dialog->CmOk();
        EXPECT_EQ(box_texts, std::vector<std::string>{get_text_by_id(169)});
        EXPECT_TRUE(dialog->IsWindowVisible());
        box_answer = IDYES;
        dialog->CmOk();
        done = true;
        return true;
      },
  });
  open_bidding_system_dialog(owner);
  ASSERT_TRUE(done);
  EXPECT_EQ(bad_name_box, get_text_by_id(220));
  EXPECT_EQ(in_use_box, get_text_by_id(74));
  EXPECT_TRUE(install.exists("CONFIG/BIDRULE/A-SAYC-I.RCE"));
  EXPECT_FALSE(install.exists("CONFIG/BIDRULE/Zed-1.RCE"));  // not in use: deleted after the question
}

TEST_F(SystemEditor, RightClickShowsTheHelpAndASecondClickClearsARadioButton) {
  // Static because the hook is a lambda without captures. It outlives the test, so it is emptied
  // at the start.
  static std::vector<std::string> shown;
  shown.clear();
  window_hooks.show_text_window = [](int, const char* title, const char* text) {
    shown.push_back(std::string(title) + "|" + text);
  };
  TNewBiddingEditDlg* sheet = nullptr;
  TCheckBox* stayman = nullptr;
  TRadioButton *low = nullptr, *high = nullptr, *fixed = nullptr;
  std::vector<UINT> low_states, high_states;
  bool done = false;
  // The user's own clicks through the X server, one per step, on the
  // button's box (its label lies over the rest of it).
  auto click = [](TWindow* w, bool right) {
    // Eight pixels in from the left edge, which falls on the box and not on the label.
    EXPECT_TRUE(send_click_to_window(*w, right, 8, -1));
    return true;
  };
  // Each click is looked at a few ticks later, once the window has seen it.
  int ticks = 0;
  // Returns false three times and does its work on the fourth call. The counter is shared with the
  // plain waiting step, so each user sets it back to 0.
  auto record = [&] {
    if (++ticks < 4) return false;
    ticks = 0;
    low_states.push_back(low->GetCheck());
    high_states.push_back(high->GetCheck());
    return true;
  };
  driver.Run({
      [&] {
        // Here the editor is opened without the system dialog, so it lies directly under the
        // owner.
        sheet = open_child<TNewBiddingEditDlg>(owner);
        if (!sheet) return false;
        auto* page = dynamic_cast<TBidEditPage*>(sheet->GetPage(0));
        stayman = dynamic_cast<TCheckBox*>(page->Control(entry("S-Stayman")->control_id));
        low = dynamic_cast<TRadioButton*>(page->Control(entry("NT-12-14")->control_id));
        high = dynamic_cast<TRadioButton*>(page->Control(entry("NT-16-18")->control_id));
        fixed = dynamic_cast<TRadioButton*>(page->Control(entry("NT-15-17")->control_id));
        return true;
      },
      [&] { return ++ticks >= 4 && (ticks = 0, true); },
      [&] { return click(stayman, true); },
      [&] { return click(low, false); },
      record,
      [&] { return click(low, false); },
      record,
      [&] { return click(high, false); },
      record,
      [&] {
        EXPECT_EQ(stayman->GetCheck(), (UINT)BF_CHECKED);  // a right click does not switch
        EXPECT_FALSE(fixed->IsWindowEnabled());
        save_screen_shot(*sheet, "bidding-system-radio-clicks.png", false);
        if (sheet->ApplyAll()) sheet->EndDialog(IDOK);
        done = true;
        return true;
      },
  });
  EXPECT_TRUE(edit_system_conventions(owner, "A-SAYC-I"));
  // Put back before the first ASSERT, which would leave the test and keep the hook for the tests
  // after it.
  window_hooks.show_text_window = nullptr;
  ASSERT_TRUE(done);
  // Exactly one help text: the three left clicks must not show any.
  EXPECT_EQ(shown, std::vector<std::string>{"Stayman| Two clubs asks the opener for a four-card major.\n"});
  // The first click checks, the second leaves the group empty, a click on
  // another button of the group checks that one.
  EXPECT_EQ(low_states, (std::vector<UINT>{BF_CHECKED, BF_UNCHECKED, BF_UNCHECKED}));
  EXPECT_EQ(high_states, (std::vector<UINT>{BF_UNCHECKED, BF_UNCHECKED, BF_CHECKED}));
  std::string saved = install.read("CONFIG/BIDRULE/A-SAYC-I.RCE");
  // The line breaks tie the search to a whole line. The chosen button is saved with Y, the cleared
  // one leaves no line at all, and the fixed one keeps its 1.
  EXPECT_NE(saved.find("\nY NT-16-18\n"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("NT-12-14"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\n1 NT-15-17\n"), std::string::npos) << saved;
}

// The exchange identity's account at the loopback exchange server, which
// keeps the systems sent by user number and name.
struct SystemExchange : SystemEditor {
  // Runs for the whole test; its list of received requests shows what a dialog really sent.
  WebTestServer server;
  void SetUp() override {
    SystemEditor::SetUp();
    set_web_server(server.address().c_str());
    // Short, so that an answer that never comes ends a request within the test.
    set_web_timeout_ms(3000);
    // No password: the requests carry "-".
    server.add_account("Ann Example-Player Long", "-", "12345");
    store_config_text(edit_config().exchange.fullname, sizeof edit_config().exchange.fullname,
                      "Ann Example-Player Long");
    set_exchange_password("");
  }
  // The server address and the name are global settings and would otherwise reach the following
  // tests.
  void TearDown() override {
    set_web_server("");
    edit_config().exchange.fullname[0] = 0;
    SystemEditor::TearDown();
  }
};

// First puts Zed-2 on the server by a direct send, then exports A-SAYC-I and imports Zed-2 through
// the dialogs, with refused entries in between. The request count shows that a refused entry sends
// nothing.
TEST_F(SystemExchange, ExportSendsTheSystemAndImportFetchesAnotherFamilysSystem) {
  const std::string other =
      ".description.eng = \"Zed two\"\n.description.deu = \"Zed zwei\"\nConventions\nY S-Stayman\nY J-Jacoby\n\n";
  // Kept outside CONFIG/BIDRULE, so Zed-2 is no local system and can get there only by the import.
  install.write("upload/Zed-2.RCE", other);
  ExchangeAccount sender{"Ann Example-Player Long", "-", ""};
  std::string message;
  ASSERT_EQ(run_send_bidsys(&sender, {"Zed-2", "upload/Zed-2.RCE"}, &message), 100) << message;
  const std::string local = install.read("CONFIG/BIDRULE/A-SAYC-I.RCE");
  // The direct send above is already in the server's list, so later requests are counted from
  // here.
  size_t sent_before = server.requests().size();
  TBiddingSystemDlg* dialog = nullptr;
  TBidsysExportDlg* out = nullptr;
  TBidsysImportDlg* in = nullptr;
  std::vector<std::string> refused;
  size_t after_refusals = 0;
  bool done = false;
  // Gives an empty text when no box came, so a silent refusal shows as a difference instead of
  // reading from an empty vector.
  auto box = [&] { return box_texts.empty() ? std::string() : box_texts.back(); };
  driver.Run({
      [&] {
        dialog = open_child<TBiddingSystemDlg>(owner);
        if (!dialog) return false;
        dialog->PostMessage(WM_COMMAND, IDC_BS_EXPORT, 0);
        return true;
      },
      [&] {
        out = open_child<TBidsysExportDlg>(dialog);
        if (!out) return false;
        EXPECT_EQ(out->Name->GetText(), "A-SAYC-I");
        out->CmGetUserNum();
        return true;
      },
      [&] {
        // The request runs on after the command has returned; the step is tried again until it is
        // done.
        if (out->Busy()) return false;
        EXPECT_EQ(out->Number->GetText(), "12345");
        EXPECT_EQ(box(), get_text_by_id(413));
        // The upload starts without a number, yet the field is filled again afterwards, and the
        // server sees no second request for the number.
        out->Number->SetText("");
        out->CmOk();
        return true;
      },
      [&] {
        if (out->Busy()) return false;
        EXPECT_EQ(box(), get_text_by_id(423));
        EXPECT_EQ(out->Number->GetText(), "12345");
        EXPECT_TRUE(out->IsWindowVisible());  // stays open after an upload
        save_screen_shot(*out, "bidding-system-export.png", false);
        out->CmCancel();
        return true;
      },
      [&] {
        if (open_child<TBidsysExportDlg>(dialog)) return false;
        dialog->PostMessage(WM_COMMAND, IDC_BS_IMPORT, 0);
        return true;
      },
      [&] {
        in = open_child<TBidsysImportDlg>(dialog);
        if (!in) return false;
        // The order matches want_refused below: two refusals for the number, then two for the
        // name.
        struct Try {
          const char* number;
          const char* name;
        } tries[] = {{"1234", "Zed-2"}, {"U123456", "Zed-2"}, {"U12345", "Ze"}, {"U12345", "../x"}};
        for (const Try& t : tries) {
          box_texts.clear();
          in->Number->SetText(t.number);
          in->Name->SetText(t.name);
          in->CmOk();
          refused.push_back(box());
        }
        // A local system of the name: No keeps it and sends nothing.
        box_texts.clear();
        box_answer = IDNO;
        // Blanks and the leading U are dropped; the server later gets 12345.
        in->Number->SetText(" U12345 ");
        in->Name->SetText("A-SAYC-I");
        in->CmOk();
        refused.push_back(box());
        box_answer = IDYES;
        // Taken before the accepted download, so it covers the number request and the upload
        // alone.
        after_refusals = server.requests().size();
        in->Name->SetText("Zed-2");
        return true;
      },
      [&] {
        save_screen_shot(*in, "bidding-system-import.png", false);
        in->CmOk();
        return true;
      },
      [&] {
        // Unlike the export, the import closes its dialog when it has succeeded.
        if (open_child<TBidsysImportDlg>(dialog)) return false;
        EXPECT_EQ(box(), get_text_by_id(412));
        // The other family's system is listed under its family.
        EXPECT_EQ(dialog->family, 'V');
        EXPECT_TRUE(is_checked(dialog, 168));
        EXPECT_FALSE(is_checked(dialog, 160));
        EXPECT_EQ(dialog->Systems->GetCount(), 1);
        EXPECT_EQ(dialog->Systems->GetString(0), "Zed-2\tZed two");
        return true;
      },
      [&] {
        save_screen_shot(*dialog, "bidding-systems-imported.png", false);
        // Marks the selection as used, so that leaving raises no question.
        dialog->selection_used = true;
        dialog->CmOk();
        done = true;
        return true;
      },
  });
  open_bidding_system_dialog(owner);
  ASSERT_TRUE(done);
  std::vector<std::string> want_refused = {get_text_by_id(409), get_text_by_id(409), get_text_by_id(407),
                                           get_text_by_id(220), get_text_by_id(72)};
  // The last text names the local system in place of its %s.
  want_refused.back().replace(want_refused.back().find("%s"), 2, "A-SAYC-I");
  EXPECT_EQ(refused, want_refused);
  std::vector<WebTestServer::Request> requests = server.requests();
  // Number, upload, download; nothing for the refused entries.
  ASSERT_EQ(requests.size(), sent_before + 3);
  EXPECT_EQ(after_refusals, sent_before + 2);
  EXPECT_EQ(requests[sent_before].form["command"], "GU");
  const WebTestServer::Request& upload = requests[sent_before + 1];
  EXPECT_EQ(upload.form.at("command"), "SB");
  EXPECT_EQ(upload.form.at("userpasswd"), "-");
  EXPECT_EQ(upload.form.at("bidsysname"), "A-SAYC-I");
  EXPECT_EQ(upload.form.at("bidsyscontent"), local);
  EXPECT_EQ(requests[sent_before + 2].form["usernumber"], "12345");
  // The declined import left the local file as it was, and the fetched one matches byte for byte,
  // both descriptions included.
  EXPECT_EQ(install.read("CONFIG/BIDRULE/A-SAYC-I.RCE"), local);
  EXPECT_EQ(install.read("CONFIG/BIDRULE/Zed-2.RCE"), other);
}

}  // namespace
