// zbridge keeps its score tables across a restart. In a copy of the
// installation the computer plays a few rubber deals and then a short team
// match at every seat ("Play several deals", quick settings); each table is
// saved from the score window; after a restart "Load score table" brings
// each sheet back, and the score window shows it as it was when it was saved.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/application.h"
#include "tests/app/program_session.h"
#include "tests/platform/screen_grab.h"
#include "tests/platform/ui_input.h"

namespace {

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

// The program as a user drives it: the menus and dialogs by their keys, the
// dialogs' controls by their place in the template.
class Player {
 public:
  Player(ProgramSession& program, const std::string& log_folder) : program_(program), log_folder_(log_folder) {}

  ScreenWindow Frame() const { return program_.Find("Zentor Bridge"); }
  void Key(int key, int modifiers = 0) {
    sim_.Char(key, modifiers);
    owl::pump_for(300);
  }
  // A menu of the frame by its letter, then its item by its letter.
  void Menu(char menu, char item) {
    program_.Focus(Frame());
    Key(menu, wxMOD_ALT);
    Key(item);
    owl::pump_for(500);
  }
  // A menu's item by its place: the first item, then down the given rows.
  void MenuRow(char menu, int down) {
    program_.Focus(Frame());
    Key(menu, wxMOD_ALT);
    for (int i = 0; i < down; i++) Key(WXK_DOWN);
    Key(WXK_RETURN);
    owl::pump_for(500);
  }
  // A click at the point of a window given in thousandths of its size.
  void Click(const ScreenWindow& w, int x_per_mille, int y_per_mille) {
    click_screen(w.x + w.w * x_per_mille / 1000, w.y + w.h * y_per_mille / 1000);
    owl::pump_for(300);
  }
  // Deals the game log holds as finished.
  int DealsLogged() const {
    std::string log;
    for (const std::string& name : files_in_folder(log_folder_))
      if (name.size() > 4 && name.substr(name.size() - 4) == ".bdl") log += read_text_file(log_folder_ + "/" + name);
    // Every deal ends in one result line, a deal passed out too (its
    // contract line says "passed out" as well, so that is not counted).
    return count_of(log, "Result       :");
  }
  // "Play several deals": the count typed over the proposal, OK; then waits
  // for the computer to finish them.
  bool PlaySeveral(int count, int seconds) {
    int before = DealsLogged();
    Menu('d', 'v');
    ScreenWindow dialog = program_.WaitFor("Several deals", 5000);
    if (!dialog) return false;
    Key('a', wxMOD_CONTROL);
    type_text(std::to_string(count).c_str(), true);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (DealsLogged() < before + count && std::chrono::steady_clock::now() < end) owl::pump_for(250);
    owl::pump_for(1500);
    return DealsLogged() >= before + count;
  }
  // The score window (menu View, Score); its picture under the name.
  ScreenWindow ShowScore(const char* picture, std::vector<unsigned char>* rgb) {
    Menu('v', 's');
    ScreenWindow score = program_.WaitFor("Score", 5000);
    owl::pump_for(800);
    if (score) {
      save_screenshot(picture, score.x, score.y, score.w, score.h);
      *rgb = grab_screen_rgb(score.x, score.y, score.w, score.h);
    }
    return score;
  }
  // The score window's Save button by its letter, the save dialog's OK; the
  // local box checked first when asked.
  bool SaveScore(const ScreenWindow& score, bool check_local, const char* picture) {
    program_.Focus(score);
    Key('s');
    ScreenWindow dialog = program_.WaitFor("Save score sheet", 5000);
    if (!dialog) return false;
    if (check_local) Click(dialog, 54, 560);
    save_screenshot(picture, dialog.x, dialog.y, dialog.w, dialog.h);
    Click(dialog, 167, 821);
    owl::pump_for(800);
    // A table for the server opens the manager of exported matches.
    if (ScreenWindow manager = program_.WaitFor("Matches: exported", check_local ? 3000 : 0)) {
      program_.Focus(manager);
      Key(WXK_ESCAPE);
    }
    return !program_.Find("Save score sheet");
  }
  // File, "Load score table": the first (only) stored table, OK.
  bool RestoreScore() {
    Menu('f', 't');
    ScreenWindow dialog = program_.WaitFor("Restore score table", 5000);
    if (!dialog) return false;
    Click(dialog, 160, 90);
    Click(dialog, 133, 910);
    owl::pump_for(800);
    return !program_.Find("Restore score table");
  }

 private:
  ProgramSession& program_;
  std::string log_folder_;
  wxUIActionSimulator sim_;
};

// Share of differing pixels of two pictures of the same size.
double difference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  if (a.size() != b.size() || a.empty()) return 1;
  size_t differ = 0;
  for (size_t i = 0; i + 2 < a.size(); i += 3) differ += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
  return (double)differ / (a.size() / 3);
}

const char* const QUICK_SETTINGS =
    "strength.N/S = 10\nstrength.E/W = 10\nbidsimul.N/S = off\nbidsimul.E/W = off\npreference.delay = 0\n"
    "preference.prog_hint_nr = -1\npreference.log_unbuffered = 1\npreference.autosave_prefs = 0\n"
    "general.scoring = R\nexchange.fullname = \"Test Player\"\n";

}  // namespace

TEST(ZbridgeMatch, RubberAndTeamMatchAreSavedAndRestoredAfterARestart) {
  owl::platform_init_for_tests();
  InstallationCopy install;
  ASSERT_FALSE(install.dir().empty());
  install.AddConfig("B-INIT.CFB", QUICK_SETTINGS);
  const std::string log_folder = install.dir() + "/DATA/LOG", local = install.dir() + "/DATA/LOCAL-MATCHES";
  auto start = std::chrono::steady_clock::now();
  auto seconds = [&start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  std::vector<unsigned char> rubber_saved, match_saved, rubber_restored, match_restored;
  std::string rubber_file, match_file;
  {
    ProgramSession program({}, install.dir() + "/zbridge.err", install.program());
    ASSERT_TRUE(program.Started());
    bool up = (bool)program.WaitFor("Zentor Bridge", 20000);
    save_screenshot("zbridge-match-first.png", 0, 0, 1280, 1024);
    ASSERT_TRUE(up) << read_text_file(install.dir() + "/zbridge.err");
    owl::pump_for(1500);
    Player player(program, log_folder);
    // A rubber: two deals, the sheet saved under the proposed name.
    ASSERT_TRUE(player.PlaySeveral(2, 60)) << player.DealsLogged();
    printf("rubber played at %.1f s\n", seconds());
    ScreenWindow score = player.ShowScore("zbridge-rubber-saved.png", &rubber_saved);
    ASSERT_TRUE(score);
    ASSERT_TRUE(player.SaveScore(score, false, "zbridge-save-rubber.png"));
    std::vector<std::string> saved = files_in_folder(local);
    ASSERT_EQ(saved.size(), 1u);
    rubber_file = saved[0];
    // A web match of three boards from the match start dialog (menu Deal,
    // New match, the fourth item; its length typed), played by the computer.
    player.MenuRow('d', 3);
    ScreenWindow start_dialog = program.WaitFor("Web match", 5000);
    ASSERT_TRUE(start_dialog) << "the match start dialog did not open";
    save_screenshot("zbridge-match-start.png", start_dialog.x, start_dialog.y, start_dialog.w, start_dialog.h);
    player.Click(start_dialog, 455, 141);
    player.Key('a', wxMOD_CONTROL);
    type_text("3", false);
    player.Click(start_dialog, 500, 359);
    owl::pump_for(500);
    EXPECT_FALSE(program.Find("Web match"));
    ASSERT_TRUE(player.PlaySeveral(3, 90)) << player.DealsLogged();
    printf("match played at %.1f s\n", seconds());
    score = player.ShowScore("zbridge-match-saved.png", &match_saved);
    ASSERT_TRUE(score);
    // Not played by a partner yet: proposed for the server; kept locally too.
    ASSERT_TRUE(player.SaveScore(score, true, "zbridge-save-match.png"));
    for (const std::string& name : files_in_folder(local))
      if (name != rubber_file) match_file = name;
    ASSERT_FALSE(match_file.empty());
    program.Stop();
  }
  // The files: a rubber sheet and a team sheet of three boards.
  EXPECT_NE(read_text_file(local + "/" + rubber_file).find("\nRS "), std::string::npos);
  EXPECT_NE(read_text_file(local + "/" + match_file).find("\nMC 3 0\n"), std::string::npos);
  // Each restored alone: the other file waits outside the folder.
  const std::string aside = install.dir() + "/aside.zss";
  ASSERT_EQ(rename((local + "/" + match_file).c_str(), aside.c_str()), 0);
  {
    ProgramSession program({}, install.dir() + "/zbridge-restart.err", install.program());
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitFor("Zentor Bridge", 20000));
    owl::pump_for(1500);
    Player player(program, log_folder);
    ASSERT_TRUE(player.RestoreScore());
    EXPECT_TRUE(player.ShowScore("zbridge-rubber-restored.png", &rubber_restored));
    ASSERT_EQ(rename((local + "/" + rubber_file).c_str(), (install.dir() + "/rubber.zss").c_str()), 0);
    ASSERT_EQ(rename(aside.c_str(), (local + "/" + match_file).c_str()), 0);
    ASSERT_TRUE(player.RestoreScore());
    EXPECT_TRUE(player.ShowScore("zbridge-match-restored.png", &match_restored));
    program.Stop();
  }
  printf("restored at %.1f s\n", seconds());
  EXPECT_LT(difference(rubber_saved, rubber_restored), 0.001);
  EXPECT_LT(difference(match_saved, match_restored), 0.001);
}
