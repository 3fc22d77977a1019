// The settings dialogs on the test's X server with the real game core,
// configuration record and conventions: each opens from its template, shows
// the current settings and writes back what the user changed. A picture of
// each goes to build/tests/screenshots/.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/config_tables.h"
#include "core/auction.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/play_delay.h"
#include "core/pools.h"
#include "core/preferences.h"
#include "core/types.h"
#include "dialogs/action_list.h"
#include "dialogs/check_options_dialog.h"
#include "dialogs/eval_dialog.h"
#include "dialogs/game_mode_dialog.h"
#include "dialogs/language_dialog.h"
#include "dialogs/lead_conv_dialog.h"
#include "dialogs/monitor_dialog.h"
#include "dialogs/pref_color_page.h"
#include "dialogs/pref_general_page.h"
#include "dialogs/pref_screen_page.h"
#include "dialogs/preferences_dialog.h"
#include "dialogs/prepare_dialog.h"
#include "dialogs/rule_selection_dialog.h"
#include "dialogs/signal_conv_dialog.h"
#include "dialogs/strength_dialog.h"
#include "files/config_reader.h"
#include "files/config_record.h"
#include "files/config_writer.h"
#include "files/lessons.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/system.h"
#include "play/conventions.h"
#include "tests/platform/window_pictures.h"
#include "tests/support/temp_install.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"

using namespace owl;

namespace {

// The message run_steps posts to the dialog under test. It must stay clear of any WM_USER message
// that dialog handles itself.
const UINT MSG_DRIVE = WM_USER + 77;
// Message boxes counted by answer_box since SetUp. The fixture sets it back to zero so that a test
// can expect an exact count.
int boxes_shown = 0;
// Installed as the message box hook. It answers No at once, so no test waits for a user, and the
// count lets a test check that a box came up or that none did.
int answer_box(const char*, const char*, UINT) {
  boxes_shown++;
  return IDNO;
}

// The folders are made relative to the working directory, and a mkdir that fails because the
// folder exists is ignored. A picture of zero width is skipped, so a screen that can't be captured
// does not fail the test.
void save_shot(const TWindow& w, const std::string& name) {
  mkdir("tests", 0755);
  mkdir("tests/screenshots", 0755);
  rgb_picture pic = screen_picture(w);
  if (pic.width) pic.SavePng("tests/screenshots/settings-" + name + ".png");
}

// Runs the dialog modally; each step runs once the dialog has had a few turns
// of its own loop to paint itself, and the last step ends the dialog.
template <class D>
int run_steps(D& dlg, std::vector<std::function<void()>> steps) {
  // The locals are captured by reference, which is sound because Execute does not return before
  // the dialog has ended. The list of steps must not be empty, as the first is run without a
  // check.
  long since = get_tick_ms();
  size_t next = 0;
  dlg.OnMessage(MSG_DRIVE, [&](WPARAM, LPARAM) -> LRESULT {
    // While the window is hidden or less than 400 ms have passed, the message is posted again
    // instead of waiting here, so the dialog's own loop keeps handling paint messages in between.
    // The 5 ms sleep keeps this from using the whole processor.
    if (!dlg.IsWindowVisible() || get_tick_ms() - since < 400) {
      sleep_ms(5);
      dlg.PostMessage(MSG_DRIVE);
      return 0;
    }
    // Restarting the wait gives each step its own 400 ms, so a page selected by one step is
    // painted before the next takes its picture.
    since = get_tick_ms();
    steps[next++]();
    // Nothing is posted after the last step. That step has to call CmOk or EndDialog, or Execute
    // stays in its loop.
    if (next < steps.size()) dlg.PostMessage(MSG_DRIVE);
    return 0;
  });
  // Posted before Execute because Execute blocks. From then on the handler keeps itself going by
  // posting the message again.
  dlg.PostMessage(MSG_DRIVE);
  return dlg.Execute();
}

// Shorthand for a single step, which must therefore also end the dialog.
template <class D>
int run(D& dlg, const std::function<void()>& drive) {
  return run_steps(dlg, {drive});
}

// Reads a whole file from the source tree. A file that can't be opened gives an empty string, not
// an error.
std::string source_file(const char* relative) {
  std::ifstream in(std::string(ZB_SOURCE_DIR_PATH) + "/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The settings live in global state shared by the tests of one program, so SetUp resets it before
// each test. GoogleTest builds a new fixture object per test, which also gives each one its own
// temporary installation.
class SettingsDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_init_for_tests();
    // Only these two library folders get a dialog template. The language test relies on that: the
    // button of language 1 is disabled there.
    install.write("LIB/ENG/SETTINGS.xrc", source_file("data/LIB/ENG/SETTINGS.xrc"));
    install.write("LIB/Z-BRIDGE/SETTINGS.xrc", source_file("data/LIB/Z-BRIDGE/SETTINGS.xrc"));
    set_install_dir(install.dir().c_str());
    reset_language_state();
    reset_game_state();
    reset_pref_flags();
    reset_config_record();
    reset_conventions();
    reset_play_delay();
    boxes_shown = 0;
    set_message_box_hook(answer_box);
  }
  // Takes the hook out again so that answer_box does not answer boxes of tests outside this
  // fixture.
  void TearDown() override { set_message_box_hook(nullptr); }
  TempInstall install;
};

TEST_F(SettingsDialogs, GameModeKeepsTheTournamentSeat) {
  // Mode 1 is the tournament, mode 0 is Play. The seat is taken from the player types when the
  // dialog is constructed, so LocalSeat is already right before the dialog runs.
  set_game_mode(1);
  set_player_type(SOUTH, KIND_HUMAN, 'P');
  TOnePlayerDlg dlg(nullptr);
  EXPECT_EQ(dlg.LocalSeat, SOUTH);
  EXPECT_EQ(run(dlg, [&] {
              EXPECT_TRUE(is_checked(&dlg, IDC_SEAT_SOUTH));
              EXPECT_TRUE(is_checked(&dlg, IDC_USER_PLAYS_SEAT));
              EXPECT_FALSE(is_checked(&dlg, IDC_MODE_PLAY));
              EXPECT_FALSE(is_checked(&dlg, IDC_MODE_MINI));
              save_shot(dlg, "game-mode");
              dlg.CmOk();
            }),
            IDOK);
  EXPECT_EQ(get_game_mode(), 1);
  EXPECT_EQ(get_player_type(SOUTH), KIND_HUMAN);

  // To Play, then back to Tournament without a seat: all four seats remote.
  TOnePlayerDlg play(nullptr);
  run(play, [&] {
    set_checked(&play, IDC_MODE_PLAY, true);
    play.CmOk();
  });
  EXPECT_EQ(get_game_mode(), 0);
  // 255 stands for no local seat. The next dialog starts from this state, which is why going back
  // to the tournament leaves each seat KIND_EXTERN.
  EXPECT_EQ(play.LocalSeat, 255);
  TOnePlayerDlg tournament(nullptr);
  run(tournament, [&] {
    set_checked(&tournament, IDC_MODE_PLAY, false);
    tournament.CmOk();
  });
  EXPECT_EQ(get_game_mode(), 1);
  for (int s = 0; s < 4; s++) EXPECT_EQ(get_player_type(s), KIND_EXTERN) << s;
}

TEST_F(SettingsDialogs, CheckOptionsWriteTheirBits) {
  // The mask 0x7f0 covers bits 4 to 10. They are cleared first so that the result depends only on
  // the dialog, and the same mask hides the other bits of the word in the comparison.
  set_pref_flag(1, 0x7f0, false);
  TCheckActions dlg(nullptr);
  run(dlg, [&] {
    set_checked(&dlg, 907, true);
    save_shot(dlg, "check-options");
    dlg.CmOk();
  });
  // Two bits are expected, 0x400 and 0x100, although the test ticks a single control.
  EXPECT_EQ(get_pref_flags(1) & 0x7f0, 0x500u);
}

TEST_F(SettingsDialogs, LeadConventionsKeepALengthWithoutButton) {
  lead_conv odd = *get_lead_conv(0, 0);
  // The value 2 has no button of its own, so the whole group shows unchecked. OK must then leave
  // the stored value alone instead of writing a default.
  odd.ln = 2;
  ASSERT_EQ(set_lead_conv(0, 0, &odd), 'Y');
  TLeadConv dlg(nullptr);
  run(dlg, [&] {
    for (int id : {IDC_LEAD_LN_X, IDC_LEAD_LN_4, IDC_LEAD_LN_35}) EXPECT_FALSE(is_checked(&dlg, id)) << id;
    EXPECT_TRUE(is_checked(&dlg, IDC_LEAD_LN_4 + 1));
    // The offset added to a control id picks the convention: 1 belongs to get_lead_conv(0, 1) and
    // 3 to get_lead_conv(1, 1), whose hi becomes 2 below.
    set_checked(&dlg, IDC_LEAD_HI_K + 3, true);
    save_shot(dlg, "lead-conventions");
    dlg.CmOk();
  });
  char tokens[PLAY_TEXT_SIZE];
  EXPECT_EQ(get_lead_conv(0, 0)->ln, 2);
  EXPECT_STREQ(format_lead_tokens(get_lead_conv(0, 1), tokens), "-hiA-lo2-ln4-lwN-3cH-");
  EXPECT_EQ(get_lead_conv(1, 1)->hi, 2);
}

TEST_F(SettingsDialogs, SignalConventionsEditWorkingCopies) {
  // Copies, so the dialog edits these two records through the pointers it is given. Offset 0 of a
  // control id belongs to ns and offset 1 to ew.
  signal_conv ns = *get_signal_conv(0), ew = *get_signal_conv(1);
  char tokens[PLAY_TEXT_SIZE];
  EXPECT_STREQ(format_signal_tokens(&ns, tokens), "-ldA-lwN-paA-pwN-dcC-maH-mcH-pcY-dsN-dnN-");
  // Set beforehand and not touched in the dialog, to show that OK keeps a field the user left
  // alone.
  ew.ds = 3;
  TSignallConv dlg(nullptr, &ns, &ew);
  run(dlg, [&] {
    EXPECT_TRUE(is_checked(&dlg, IDC_SIG_DC_C + 1));
    set_checked(&dlg, IDC_SIG_PA_C + 1, true);
    set_checked(&dlg, IDC_SIG_PC + 1, false);
    save_shot(dlg, "signal-conventions");
    dlg.CmOk();
  });
  EXPECT_EQ(ew.pa, 2);
  EXPECT_EQ(ew.pc, 0);
  EXPECT_EQ(ew.ds, 3);
  // The same button group was changed for ew only, so ns must keep its value.
  EXPECT_EQ(ns.pa, 1);
}

// Moves on by 200 per call whatever the real time is: 200, 400, 600 and so on. The measured result
// then depends on how often the clock is read, not on the speed of the machine.
long slow_clock() {
  static long now = 0;
  return now += 200;
}
// 64 * 1048576 = 67108864 bytes. The dialog is expected to propose 32 MB from this, half of the
// memory.
unsigned long long machine_of_64_mb() { return 64ULL * 1048576; }

TEST_F(SettingsDialogs, StrengthMeasurementProposesAndOkStores) {
  TPlayingStr dlg(nullptr);
  // Both functions must be replaced before CmMeasure runs, otherwise the proposals would vary with
  // the machine.
  dlg.Clock = slow_clock;
  dlg.MachineMemory = machine_of_64_mb;
  run(dlg, [&] {
    EXPECT_EQ(dlg.StrengthBox->GetCount(), 12);
    dlg.CmMeasure();
    EXPECT_EQ(item_text(&dlg, IDC_STRENGTH_BOX, 63), "24");
    EXPECT_EQ(item_text(&dlg, IDC_MEMORY_BOX, 15), "32 MB");
    set_checked(&dlg, IDC_CHEAT_O, true);
    set_checked(&dlg, IDC_BIDSIMUL_OFF, true);
    save_shot(dlg, "strength");
    dlg.CmOk();
  });
  // Model 3 is what the proposed 32 MB is stored as. The 24 deals go to both sides.
  EXPECT_EQ(get_memory_model(), 3);
  EXPECT_EQ(get_cheating_mode(), 2);
  for (int side = 0; side < 2; side++) EXPECT_EQ(get_play_strength(side, 'U')->deals, 24) << side;
}

TEST_F(SettingsDialogs, MonitorSetsSeatDealAndChannels) {
  // A deal of -1 means none is chosen and appears as an empty field.
  set_monitor_deal(-1);
  TMonitorDlg dlg(nullptr);
  run(dlg, [&] {
    EXPECT_TRUE(is_checked(&dlg, IDC_MONITOR_ALL));
    EXPECT_EQ(item_text(&dlg, IDC_MONITOR_DEAL, 15), "");
    set_checked(&dlg, IDC_MONITOR_ALL + 2, true);
    // The leading zero is accepted and the text read as decimal, giving deal 7.
    set_item_text(&dlg, IDC_MONITOR_DEAL, "07");
    // An emptied amount is stored as 0. The variable read back below starts at -1, so the 0 can
    // only come from the call.
    set_item_text(&dlg, 951, "");
    set_checked(&dlg, 952, true);
    save_shot(dlg, "monitor");
    dlg.CmOk();
  });
  EXPECT_EQ(get_monitor_seat(), EAST);
  EXPECT_EQ(get_monitor_deal(), 7);
  int amount = -1;
  bool screen = false, log = false, error = false;
  get_log_channel_flags(LOG_DEBUG, &amount, &screen, &log, &error);
  EXPECT_EQ(amount, 0);
  EXPECT_TRUE(screen);
}

TEST_F(SettingsDialogs, RuleSelectionUnchangedStoresNothing) {
  uint8_t stored = 0;
  TBidRuleSelDlg dlg(nullptr, &stored);
  run(dlg, [&] {
    EXPECT_TRUE(is_checked(&dlg, IDC_RULES_SYSTEM));
    save_shot(dlg, "rule-selection");
    dlg.CmOk();
  });
  EXPECT_EQ(stored, 0);
  EXPECT_EQ(boxes_shown, 0);
}

TEST_F(SettingsDialogs, LanguageOffersOnlyInstalledLibraries) {
  int language = 0;
  TLanguageDlg dlg(nullptr, &language, 0);
  run(dlg, [&] {
    EXPECT_TRUE(is_checked(&dlg, language_button(0)));
    EXPECT_FALSE(dlg.ChildWithId(language_button(1))->IsWindowEnabled());
    save_shot(dlg, "language");
    dlg.CmOk();
  });
  EXPECT_EQ(language, 0);
}

TEST_F(SettingsDialogs, EvaluationChoiceWithoutSameSeat) {
  // The starting values differ from the expected ones (0 against 255, 9 against 0), so the checks
  // at the end prove that OK wrote all three. 255 means that no cell was chosen.
  int row = 0, column = 0, kind = 9;
  uint8_t best = 0;
  const int barred[4] = {WEST, 255, 255, 255}, none[4] = {255, 255, 255, 255};
  TEvalDlg dlg(nullptr, &row, &column, 0, &best, 255, &kind, barred, none);
  run(dlg, [&] {
    EXPECT_FALSE(dlg.ChildWithId(IDC_EVAL_GRID)->IsWindowEnabled());
    EXPECT_FALSE(dlg.ChildWithId(IDC_EVAL_GRID + 300 + 1)->IsWindowEnabled());
    EXPECT_TRUE(dlg.ChildWithId(IDC_EVAL_GRID + 1)->IsWindowEnabled());
    EXPECT_FALSE(dlg.ChildWithId(IDC_BEST_KNOWLEDGE)->IsWindowVisible());
    save_shot(dlg, "evaluation");
    dlg.CmOk();
  });
  EXPECT_EQ(row, 255);
  EXPECT_EQ(column, 255);
  EXPECT_EQ(kind, 0);
}

TEST_F(SettingsDialogs, PreparedActionsBeforeTheFirstCall) {
  // SetUp calls neither of these two resets, and the test needs an empty lesson list and an
  // auction without calls.
  reset_lessons();
  reset_auction_state();
  TPreparDlg dlg(nullptr, -1, -1);
  ASSERT_NE(dlg.Working, nullptr);
  EXPECT_EQ(dlg.Working->kind, INSTRUCT_BIDS);
  run(dlg, [&] {
    EXPECT_EQ(dlg.GetDlgItemText(IDC_PREP_SEQUENCE), "start");
    // Not a call, so one box appears and the list stays empty.
    dlg.Value->SetText("zz");
    dlg.CmAddAction();
    EXPECT_EQ(boxes_shown, 1);  // refused, nothing added
    EXPECT_EQ(dlg.ActionList->GetCount(), 0);
    const char* calls[3] = {"1H", "1S", "2C"};
    const int verdicts[3] = {3, 1, 3};
    for (int i = 0; i < 3; i++) {
      dlg.Value->SetText(calls[i]);
      // Verdicts count from 1, list positions from 0.
      dlg.VerdictBox->SetSelIndex(verdicts[i] - 1);
      dlg.Comment->SetText(i == 0 ? "Too weak for \\H" : "ok");
      dlg.CmAddAction();
    }
    ASSERT_EQ(dlg.ActionList->GetCount(), 3);
    // The list is ordered by verdict, not by entry. The verdicts 3, 1, 3 for 1H, 1S, 2C give the
    // order 1S, 1H, 2C, so the second entry is 1H with its long comment and the third is 2C.
    EXPECT_EQ(dlg.ActionList->Entry(0)->action->verdict, 1);
    EXPECT_EQ(dlg.ActionList->Entry(1)->action->call, 0x12);
    EXPECT_NE(dlg.ActionList->Entry(1)->text, nullptr);
    EXPECT_EQ(dlg.ActionList->Entry(2)->text, nullptr);  // two characters are dropped
    save_shot(dlg, "prepared-actions");
    dlg.CmOk();
  });
  instruction_item* stored = get_instruct_list();
  ASSERT_NE(stored, nullptr);
  // The sequence holds no calls because the actions were prepared before the first one. The cast
  // relies on the item being of kind INSTRUCT_BIDS, as checked on Working above.
  EXPECT_EQ(((bid_sequence_detail*)stored->detail)->count, 0);
}

TEST_F(SettingsDialogs, PreferencesStartPageIsUsedOnce) {
  set_preferences_start_page(2);
  TPreferencesDlg first(nullptr, "Preferences");
  // The empty first step only gives the start page another 400 ms before it is checked and
  // pictured.
  run_steps(first, {[] {},
                    [&] {
                      EXPECT_EQ(first.GetActivePage(), 2);
                      save_shot(first, "preferences-hands");
                      first.EndDialog(IDCANCEL);
                    }});
  TPreferencesDlg second(nullptr, "Preferences");
  run(second, [&] {
    EXPECT_EQ(second.GetActivePage(), 0);
    second.EndDialog(IDCANCEL);
  });
}

TEST_F(SettingsDialogs, PreferencePagesApplyOnlyWhatWasShown) {
  set_play_delay(100, 'P');
  set_screen_cx(800);
  set_screen_cy(600);
  TPreferencesDlg sheet(nullptr, "Preferences");
  // Looks the page up at each use. The page object exists from the start, but its window does not
  // until the page is selected.
  auto general = [&] { return dynamic_cast<TPrefGeneral*>(sheet.GetPage(6)); };
  run_steps(sheet, {[&] {
                     save_shot(sheet, "preferences-mouse");
                     sheet.SelectPage(4);  // screen: shown, left as it was
                   },
                   [&] {
                     save_shot(sheet, "preferences-screen");
                     ASSERT_TRUE(sheet.ApplyAll());
                     // The screen page was shown and applied with its values unchanged, so it must
                     // not ask anything.
                     EXPECT_EQ(boxes_shown, 0);
                     EXPECT_FALSE(general()->IsWindow());
                     EXPECT_EQ(get_play_delay(nullptr), 100);  // unseen: not applied
                     // Selecting the page creates its window, which the text field needs before it
                     // can be set.
                     sheet.SelectPage(6);
                     set_item_text(general(), IDC_PLAY_DELAY, "500");
                   },
                   [&] {
                     save_shot(sheet, "preferences-further");
                     ASSERT_TRUE(sheet.ApplyAll());
                     // 500 is cut to the upper limit of 300, and below, text that is no number
                     // counts as 0.
                     EXPECT_EQ(get_play_delay(nullptr), 300);
                     set_item_text(general(), IDC_PLAY_DELAY, "abc");
                     ASSERT_TRUE(sheet.ApplyAll());
                     EXPECT_EQ(get_play_delay(nullptr), 0);
                     // A changed screen asks whether to end now (answered No).
                     set_item_text(sheet.GetPage(4), IDC_SCREEN_CX, "1024");
                     ASSERT_TRUE(sheet.ApplyAll());
                     EXPECT_EQ(boxes_shown, 1);
                     EXPECT_EQ(get_screen_cx(), 1024);
                     sheet.EndDialog(IDOK);
                   }});
}

// A preference changed on a page is written to the preferences file when the
// program saves them, and read back at the next start shows on the page.
TEST_F(SettingsDialogs, ChangedPreferenceSurvivesARestart) {
  connect_configuration();
  // The test works with the opposite of whatever the default is, so it does not depend on that
  // default.
  bool before = is_pref_flag(0, PF_TAKE_FORCED);
  TPreferencesDlg sheet(nullptr, "Preferences");
  run(sheet, [&] {
    set_checked(sheet.GetPage(0), 101, !before);
    ASSERT_TRUE(sheet.ApplyAll());
    sheet.EndDialog(IDOK);
  });
  ASSERT_EQ(is_pref_flag(0, PF_TAKE_FORCED), !before);
  ASSERT_TRUE(save_preferences());
  char path[PATH_MAX_LEN];
  make_prefer_config_path(path);
  FILE* file = nullptr;
  ASSERT_TRUE(open_file(&file, path, "r", false));
  std::string text;
  // The character is kept in an int so that EOF stays distinct from a byte of value 255.
  for (int c; (c = fgetc(file)) != EOF;) text += (char)c;
  fclose(file);
  EXPECT_NE(text.find("take_forced"), std::string::npos) << text;

  // Plays the part of the restart. The check that the default is back matters: only then can the
  // changed value seen afterwards have come from the file.
  reset_pref_flags();
  ASSERT_EQ(is_pref_flag(0, PF_TAKE_FORCED), before);
  ASSERT_TRUE(open_file(&file, path, "r", false));
  read_config_file(file, path);
  fclose(file);
  EXPECT_EQ(is_pref_flag(0, PF_TAKE_FORCED), !before);
  TPreferencesDlg again(nullptr, "Preferences");
  run(again, [&] {
    EXPECT_EQ(is_checked(again.GetPage(0), 101), !before);
    again.EndDialog(IDCANCEL);
  });
}

// Small card pictures under every card-set name the English program may load.
void install_card_sets(const TempInstall& install) {
  TBitmap card(20, 24);
  for (const char* name : {"C-54A-E", "C-60A-E", "C-72A-E", "C-84A-E", "C-119A-E", "C-141A-E", "C-141B-E"})
    for (int id = 1; id <= 52; id++) {
      std::string relative = std::string("LIB/32/") + name + "/" + std::to_string(id) + ".png";
      // The empty write comes first so that the path exists when SavePng writes the picture over
      // it.
      install.write(relative, "");
      ASSERT_TRUE(card.SavePng((install.dir() + "/" + relative).c_str()));
    }
}

TEST_F(SettingsDialogs, ColourPageChangesTheCardSet) {
  // The pictures have to be in place before the colour page is shown and the card set switched.
  install_card_sets(install);
  set_cards_pref('A');
  TPreferencesDlg sheet(nullptr, "Preferences");
  auto* colours = dynamic_cast<TPrefColor*>(sheet.GetPage(3));
  run_steps(sheet, {[&] { sheet.SelectPage(3); },
                   [&] {
                     EXPECT_TRUE(is_checked(colours, IDC_SCHEME_FIRST));
                     set_checked(colours, IDC_CARDS_C, true);
                     save_shot(sheet, "preferences-colour");
                     ASSERT_TRUE(sheet.ApplyAll());
                     sheet.EndDialog(IDOK);
                   }});
  EXPECT_EQ(get_cards_pref(), 'C');
  // The page object belongs to the sheet, which is still in scope, so it can be read after the
  // dialog has ended.
  EXPECT_EQ(colours->CardSet, 'C');
}

}  // namespace
