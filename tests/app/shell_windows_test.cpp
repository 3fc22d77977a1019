// The shell's windows on a real main frame: record, deal text, remarks,
// settings report, program hints and the first-run dialog; each is saved as
// a picture.
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/check_window.h"
#include "app/deal_text.h"
#include "app/init_config_dialog.h"
#include "app/prog_hint_window.h"
#include "app/record_window.h"
#include "app/remark_window.h"
#include "app/status_bar.h"
#include "core/auction.h"
#include "core/deal_record.h"
#include "core/letters.h"
#include "core/texts.h"
#include "core/window_hooks.h"
#include "files/config_record.h"
#include "platform/application.h"
#include "platform/frame.h"
#include "platform/system.h"
#include "tests/game/game_fixture.h"
#include "tests/platform/mdi_test_frame.h"
#include "winkit/layout.h"
#include "tests/platform/window_pictures.h"
#include "tests/support/file_text.h"
#include "tests/support/test_screen.h"
#include "winkit/layout.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"

namespace {

// Opens the shell's windows on a real frame, drives them by calling their handlers directly and
// reads the results from their controls and from the shared state behind them. The fixture copies
// the needed resources into the test's install folder, makes that the working folder, then loads
// texts, sets the layout and opens the frame, in that order. Message boxes are answered with OK,
// and pump_for lets pending window messages run before a picture is taken or a closed frame is
// checked.
int answer_box(const char*, const char*, UINT) { return IDOK; }

class ShellWindowsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    owl::platform_init_for_tests();
    for (const char* f : {"LIB/STRINGS/ZT-S-E.INP", "LIB/ENG/D60.xrc", "LIB/ICON-2.png", "MANUAL/ENG/PROGHINT.HLZ",
                          "MANUAL/ENG/BRIDGE.HLZ", "CONFIG/B-INIT.CFB"})
      install.write(f, read_file(std::string(ZB_ROOT_PATH) + "/" + f));
    // The working folder belongs to the whole process, so TearDown has to change it back.
    ASSERT_EQ(chdir(install.dir().c_str()), 0);
    load_text_files();
    set_message_box_hook(answer_box);
    use_test_screen();
    compute_play_window_layout(1);
    // The main play window's layout values the shell's windows take.
    edit_screen_layout().layout_main.pad_x = 4;
    // These values are set after compute_play_window_layout, which could otherwise overwrite them,
    // and before the frame opens.
    edit_screen_layout().layout_main.pad_y = screen_class() + 3;
    edit_screen_layout().layout_main.button_width = 10 * char_width();
    edit_screen_layout().layout_main.button_height = char_height() + 6;
    edit_screen_layout().layout_main.button_spacing = 30;
    edit_screen_layout().layout_main.control_line_height = 2 * char_height() - 2;
    ASSERT_TRUE(open_mdi_test_frame(app, client, frame));
    set_text_window_parent(client);
    owl::pump_for(200);
  }
  // The text window parent and the hooks are cleared while the frame still exists, so nothing
  // keeps pointing at it once it is deleted. Leaving the folder comes last, after the base fixture
  // has finished with it.
  void TearDown() override {
    set_message_box_hook(nullptr);
    set_text_window_parent(nullptr);
    reset_window_hooks();
    delete frame;  // still in the test's folder: what the frame saves stays there
    free_language_module();
    GameTest::TearDown();
    if (chdir(ZB_ROOT_PATH) != 0) ADD_FAILURE();
  }
  owl::TApplication app{"test"};
  owl::TMDIClient* client = nullptr;
  owl::TDecoratedMDIFrame* frame = nullptr;
};

TEST_F(ShellWindowsTest, RecordFollowsTheCallsAndDealTextShowsTheDiagram) {
  fake_choose_call = scripted_call;
  bid({"1S", "P", "2S", "P", "4S", "P", "P", "P"});
  open_record_window();
  ASSERT_NE(get_record_window(), nullptr);
  EXPECT_NE(std::string(get_record_window()->GetText()).find("\\b4"), std::string::npos);
  save_screen_shot(*get_record_window()->GetParent(), "record.png");
  full_deal d;
  memset(&d, 0, sizeof d);
  // c % 4 and c & 3 are the same number, so each seat gets all thirteen cards of one suit. Card
  // 13, for example, goes to seat 1 as suit 1, rank 3.
  for (int c = 0; c < 52; c++) d.hands[c % 4][c & 3][c >> 2] = 1;
  d.dealer = 0;
  // 255 stands for no declarer, as no contract belongs to this deal.
  d.declarer = 255;
  snprintf(d.title, sizeof d.title, "Sample");
  open_deal_text_window(d);
  owl::pump_for(200);
  save_screen_shot(*frame, "deal-text.png");
}

TEST_F(ShellWindowsTest, RemarkViewerFollowsThePhaseAndTheEditorStores) {
  // The remark list is built inside this buffer, which is static so that it outlives the calls
  // that work on the stored list.
  alignas(16) static char buffer[4096];
  remark_list* list = init_remark_list(buffer, sizeof buffer);
  add_remark_text(list, 0, "Look at North's hand.\nIt is strong.\n", false);
  store_work_remark_list(list);
  open_view_remark(false, 3);
  EXPECT_EQ(get_remark_viewer(), nullptr);  // no remark for phase 3, not forced
  open_view_remark(false, 0);
  ASSERT_NE(get_remark_viewer(), nullptr);
  save_screen_shot(*get_remark_viewer()->GetParent(), "remark-viewer.png");
  open_edit_remark(true);
  TRemarkWindow* editor = get_remark_editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->phase, 0);
  // The editor shows CR LF where the stored remark has a bare line feed; storing turns them back,
  // as the last check of this test shows.
  EXPECT_EQ(editor->edit_->GetText(), "Look at North's hand.\r\nIt is strong.\r\n");
  // An edit of phase 0 survives a switch to phase 2 and back, unstored.
  editor->edit_->SetText("Changed.\r\n");
  editor->phase_list_->SetSelIndex(2);
  // The test calls the handler itself after setting the selection. The handler keeps the text of
  // the phase being left and loads that of the new one.
  editor->PhaseChanged();
  EXPECT_EQ(editor->phase, 2);
  editor->phase_list_->SetSelIndex(0);
  editor->PhaseChanged();
  EXPECT_EQ(editor->edit_->GetText(), "Changed.\r\n");
  EXPECT_EQ(editor->phase_list_->GetCount(), REMARK_PHASES);
  EXPECT_EQ(editor->phase_list_->GetSelIndex(), 0);
  save_screen_shot(*editor->GetParent(), "remark-editor.png");
  editor->CmStore();
  // Only CmStore carries the edit into the remark list, here with its line end as a single line
  // feed again.
  EXPECT_STREQ(find_remark(0, nullptr)->text, "Changed.\n");
}

TEST_F(ShellWindowsTest, SettingsReportAndProgramHints) {
  open_check_window(nullptr);
  ASSERT_NE(get_check_window(), nullptr);
  EXPECT_NE(get_check_window()->GetReport().find(get_fixed_text(13)), std::string::npos);
  save_screen_shot(*get_check_window()->GetParent(), "check.png");
  open_check_window(nullptr);  // a second request refreshes the one window
  // The number is that of the last hint shown, and opening the window steps on from it: 1 becomes
  // 2, and ShowNextHint makes it 3.
  set_prog_hint_nr(1);
  open_prog_hint_window();
  TProgHintWindow* hints = get_prog_hint_window();
  ASSERT_NE(hints, nullptr);
  EXPECT_EQ(get_prog_hint_nr(), 2);
  EXPECT_NE(std::string(hints->view_->GetText()).find("Hint"), std::string::npos);
  save_screen_shot(*hints->GetParent(), "program-hint.png");
  hints->ShowNextHint();
  EXPECT_EQ(get_prog_hint_nr(), 3);
  hints->no_start_->SetCheck(BF_CHECKED);
  hints->CmNoHintAtStart();
  // -1 records that no hint is wanted at the start. The window remembers the hint it shows, so
  // clearing the box brings 3 back.
  EXPECT_EQ(get_prog_hint_nr(), -1);
  hints->no_start_->SetCheck(BF_UNCHECKED);
  hints->CmNoHintAtStart();
  EXPECT_EQ(get_prog_hint_nr(), 3);
}

// These counters stand outside the test because lambdas without captures can reach them there.
int bidding_steps = 0, strength_steps = 0;

TEST_F(ShellWindowsTest, FirstRunByOptionShowsItsTextsWithoutCancelAndStoresTheBaseConfiguration) {
  set_init_config_steps({[](owl::TWindow*) { bidding_steps++; }, [](owl::TWindow*) { strength_steps++; }});
  TInitConfigDlg dialog(frame, INIT_BY_OPTION);
  // Create returns at once instead of waiting for an answer, so the test can inspect the controls
  // and press OK by calling CmOk.
  ASSERT_TRUE(dialog.Create());
  owl::pump_for(200);
  // Line i takes the text with number 267 + i, so the dialog's texts must stay consecutive.
  for (int i = 0; i < INIT_LINES; i++) EXPECT_EQ(dialog.lines[i]->GetText(), get_text_by_id(267 + i)) << i;
  EXPECT_FALSE(dialog.cancel->IsWindowVisible());
  EXPECT_TRUE(dialog.ok->IsWindowVisible());
  save_screen_shot(dialog, "first-run.png");
  dialog.CmOk();
  // OK runs each configuration step exactly once before the stored file is checked.
  EXPECT_EQ(bidding_steps, 1);
  EXPECT_EQ(strength_steps, 1);
  EXPECT_NE(read_file(install.dir() + "/CONFIG/B-INIT.CFB").find("is_init_config = 1"), std::string::npos);
  set_init_config_steps({nullptr, nullptr});
}

// A long run in the window thread reports its progress while it pumps the
// window messages, so the frame may close in the middle of it: the run's
// later reports go nowhere, first while the closed frame's objects still
// stand and then after they are deleted.
TEST_F(ShellWindowsTest, ProgressAfterTheFrameClosedGoesNowhere) {
  // This local frame hides the fixture's member of the same name, so the delete below leaves the
  // fixture's own frame to TearDown.
  auto* frame = new owl::TDecoratedFrame(nullptr, "Progress", new owl::TWindow(nullptr));
  frame->Attr.W = 640;
  frame->Attr.H = 300;
  setup_status_bar(*frame, 640);
  ASSERT_TRUE(frame->Create());
  frame->Show(SW_SHOWNORMAL);
  owl::pump_for(200);
  reset_progress_pane(true);
  update_progress_pane(10, 3, 28);
  ASSERT_NE(get_status_bar(), nullptr);
  owl::TTextGadget* field = get_status_bar()->GadgetWithId(PANE_PROGRESS);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(std::string(field->GetText()).substr(0, 7), " 3 / 28");

  // Destroy closes the window but keeps the C++ objects, so field is still valid and the next
  // report still changes its text.
  frame->Destroy(0);
  owl::pump_for(200);
  update_progress_pane(60, 18, 28);
  EXPECT_EQ(std::string(field->GetText()).substr(0, 8), " 18 / 28");

  delete frame;
  // Deleting the frame must also clear the status bar pointer. From here on field dangles and must
  // not be read; the two calls below only have to return without touching the deleted objects.
  EXPECT_EQ(get_status_bar(), nullptr);
  update_progress_pane(70, 19, 28);
  reset_progress_pane(false);
}

}  // namespace
