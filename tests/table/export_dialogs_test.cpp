// The print and HTML export dialogs of the deal: what they offer by the
// game state, the form of the hands that OK keeps, a sheet printed through
// the print dialog, a refused document reported, and the exported page with
// its four hand pictures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/window_hooks.h"
#include "files/html_export.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/frame.h"
#include "platform/printer.h"
#include "platform/system.h"
#include "scores/html_export_dialog.h"
#include "scores/print_dialog.h"
#include "table/play_window.h"
#include "tests/files/played_deal.h"
#include "tests/platform/window_pictures.h"
#include "tests/support/file_text.h"
#include "tests/support/screenshots.h"
#include "tests/support/temp_install.h"
#include "tests/table/table_state.h"
#include "winkit/colors.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"
#include "winkit/message_box.h"
#include "winkit/printing.h"

namespace {

// The path that print_to_file hands to the print dialog. The hook reads it at the moment of
// printing, so a test must set it before it calls CmPrint.
std::string printed_to;
// Takes the place of the platform's print dialog: it names the output file and returns true as if
// the user had accepted, so printing goes on without anyone at the screen.
bool print_to_file(owl::TPrintDialogData* data) {
  data->file = printed_to;
  return true;
}
// The text of the last message box. SetUp empties it, so an empty string later in a test means
// that no message was reported.
std::string box_text;
// Answers IDOK at once, so a message box does not hold up the test waiting for a click.
int record_box(const char* text, const char*, UINT) {
  box_text = text;
  return IDOK;
}

bool checked(owl::TDialog& d, int id) { return d.SendDlgItemMessage(id, owl::BM_GETCHECK) == BF_CHECKED; }
// The child is used without a null check, so the id must belong to a control of this dialog.
bool enabled(owl::TDialog& d, int id) { return d.ChildWithId(id)->IsWindowEnabled(); }

struct ExportDialogs : ::testing::Test {
  TempInstall install;
  void SetUp() override {
    owl::platform_init_for_tests();
    install.copy_staged("LIB");  // the staged templates and card pictures
    reset_language_state();
    reset_named_colors();
    reset_text_fonts();
    reset_window_hooks();
    reset_game_state();
    reset_pref_flags();
    reset_score_state();
    set_scoring_kind(SCORING_IMP, 'P');
    clear_printing_flag();
    set_message_box_hook(record_box);
    owl::set_print_dialog_hook(print_to_file);
    box_text.clear();
    // The form kept by OK outlives the dialog object. Without this reset a test could open with
    // the form chosen in the test before it.
    reset_print_hand_form();
    played_deal::deal_hands();
    set_deal_title("05-12-07-A/1", false);
    set_gstat(GSTAT_DEAL_SHOWN);
  }
  void TearDown() override {
    // The hook is global and points into this file; left in place it would go on redirecting the
    // print dialogs of later tests to printed_to.
    owl::set_print_dialog_hook(nullptr);
    clear_remark_list();
    free_language_module();
  }
};

TEST_F(ExportDialogs, PrintDialogOffersByGameStateAndPrints) {
  // The hands dealt in SetUp stay where they are. Just the state changes, so the print button must
  // follow the state and not the cards.
  set_gstat(GSTAT_NO_DEAL);
  {
    TPrintDlg d(nullptr);
    ASSERT_TRUE(d.Create());
    EXPECT_FALSE(enabled(d, IDC_PD_PRINT));
    EXPECT_FALSE(enabled(d, IDC_PD_AUCTION));
    EXPECT_FALSE(enabled(d, IDC_PD_PLAY));
    EXPECT_FALSE(enabled(d, IDC_PD_REMARKS));
    EXPECT_TRUE(checked(d, IDC_PD_PICTURES));
    // OK keeps the form of the hands even without a deal.
    d.SendDlgItemMessage(IDC_PD_LETTERS, owl::BM_SETCHECK, BF_CHECKED);
    // The choice was set on the control itself, so OK has to read it back from there. The dialog
    // object ends with this block, and the next one can learn the form solely from what was
    // stored.
    d.CmOk();
  }
  {
    // The next opening offers the kept form.
    TPrintDlg d(nullptr);
    ASSERT_TRUE(d.Create());
    EXPECT_TRUE(checked(d, IDC_PD_LETTERS));
    EXPECT_FALSE(checked(d, IDC_PD_PICTURES));
  }

  played_deal::bid();
  // 52 cards are all thirteen tricks, so the finished deal has an auction, a complete play and,
  // with the text set below, remarks to offer.
  played_deal::play(52);
  set_gstat(GSTAT_OVER);
  played_deal::set_remarks("Well \\cRplayed\\cx", nullptr);
  TPrintDlg d(nullptr);
  ASSERT_TRUE(d.Create());
  // The picture is taken from the screen, so wait until the window is visible and then run the
  // message loop a little longer to let the controls paint.
  owl::pump_until([&] { return d.IsWindowVisible(); }, 3000);
  owl::pump_for(200);
  rgb_picture shot = screen_picture(d);
  // A picture without width means that nothing was captured; saving is then skipped and the checks
  // still run.
  if (shot.width) shot.SavePng(shot_dir() + "/print-dialog.png");
  EXPECT_TRUE(checked(d, IDC_PD_LETTERS));
  for (int id : {IDC_PD_PRINT, IDC_PD_AUCTION, IDC_PD_PLAY, IDC_PD_REMARKS}) EXPECT_TRUE(enabled(d, id)) << id;
  for (int id : {IDC_PD_AUCTION, IDC_PD_PLAY, IDC_PD_REMARKS}) EXPECT_TRUE(checked(d, id)) << id;
  printed_to = shot_dir() + "/print-dialog.pdf";
  // A sheet left from an earlier run would satisfy the check below even if nothing were printed
  // now.
  unlink(printed_to.c_str());
  d.CmPrint();
  std::string pdf = read_file(printed_to);
  // Comparing from position 0 is valid on an empty string as well and gives a nonzero result, so
  // an empty file fails the check instead of throwing.
  EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
  EXPECT_FALSE(is_printing());
  EXPECT_TRUE(box_text.empty());

  // A document that cannot be written: reported, the printing flag cleared.
  printed_to = shot_dir() + "/no/such/folder/sheet.pdf";
  // The same dialog prints a second time, now with the new path, since the hook copies printed_to
  // at each call.
  d.CmPrint();
  EXPECT_NE(box_text.find("no/such/folder/sheet.pdf"), std::string::npos) << box_text;
  EXPECT_FALSE(is_printing());
  d.Destroy();
}

TEST_F(ExportDialogs, ExportDialogAndThePageWithPictures) {
  played_deal::bid();
  // Six cards are one complete trick and two cards of the next. The play is not yet offered for
  // export at this point.
  played_deal::play(6);
  {
    THtmlExportDlg d(nullptr);
    ASSERT_TRUE(d.Create());
    EXPECT_TRUE(enabled(d, IDC_HE_EXPORT));
    EXPECT_TRUE(checked(d, IDC_HE_AUCTION));
    EXPECT_FALSE(enabled(d, IDC_HE_PLAY));
    EXPECT_FALSE(enabled(d, IDC_HE_REMARKS));
    EXPECT_EQ(d.GetMode(), HTML_PICTURES);
    // The auction is the one part both enabled and checked, so the parts hold the bidding flag
    // alone.
    EXPECT_EQ(d.GetParts(), HTML_BIDDING);
    d.SendDlgItemMessage(IDC_HE_PICTURES, owl::BM_SETCHECK, BF_UNCHECKED);
    EXPECT_EQ(d.GetMode(), HTML_PICTURES);  // none checked: pictures
    d.SendDlgItemMessage(IDC_HE_LETTERS, owl::BM_SETCHECK, BF_CHECKED);
    EXPECT_EQ(d.GetMode(), HTML_LETTERS);
    d.Destroy();
  }

  // The page with the hand windows' pictures beside it.
  owl::TFrameWindow* frame = open_main_table_1280();
  // The pictures come from the hand windows, so the export below has no meaning without the frame.
  ASSERT_NE(frame, nullptr);
  std::string page = shot_dir() + "/D-05-12-07-A.htm";
  // Pictures from an earlier run are removed first, so the signature check below proves that this
  // export wrote them.
  for (char seat : {'N', 'E', 'S', 'W'}) unlink((shot_dir() + "/D-05-12-07-A-" + seat + ".gif").c_str());
  EXPECT_EQ(export_html_page(page.c_str(), HTML_PICTURES, HTML_BIDDING, false), 1);
  for (char seat : {'N', 'E', 'S', 'W'}) {
    std::string gif = shot_dir() + "/D-05-12-07-A-" + seat + ".gif";
    EXPECT_EQ(read_file(gif).compare(0, 6, "GIF89a"), 0) << gif;
  }
  // The page names its pictures without a folder, so page and pictures can be moved together.
  EXPECT_NE(read_file(page).find("<img src=\"D-05-12-07-A-E.gif\""), std::string::npos);
  delete frame;
}

}  // namespace
