// zbridge from a copy of the installation tree: the first run started with
// the option i goes through its steps (bidding systems, then the playing
// strength with the machine measured at once) and ends the program; a
// setting that needs a restart asks for it, ends the program on Yes, and the
// next start has it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/application.h"
#include "tests/app/program_session.h"
#include "tests/platform/ui_input.h"
#include "tests/support/file_text.h"

namespace fs = std::filesystem;

namespace {

void save_screen(const char* name) { save_screenshot(name, 0, 0, 1280, 1024); }

// The program's own copy of the installation tree, removed at the end.
class CopiedProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    owl::platform_init_for_tests();
    char dir[] = "/tmp/zb-settings-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    root = dir;
    fs::copy(installation_root(), root + "/root", fs::copy_options::recursive);
    root += "/root";
    logs = root + "/../logs";
    fs::create_directories(logs);
  }
  void TearDown() override {
    std::error_code e;
    fs::remove_all(fs::path(root).parent_path(), e);
  }
  // Starts the copy with the arguments, its logs in a folder of the test.
  ProgramSession* Start(const std::vector<std::string>& args) {
    setenv("ZTLOGDIR", logs.c_str(), 1);
    auto* p = new ProgramSession(args, "", root + "/zbridge");
    unsetenv("ZTLOGDIR");
    return p;
  }
  // Gives the window the keyboard and presses Enter (its default button),
  // again while the window stays (a busy machine may miss the first).
  // next: the window that follows (the first one stays open below it).
  static void Enter(const ProgramSession& p, const ScreenWindow& w, const char* title, const char* next = "") {
    for (int i = 0; i < 4; i++) {
      p.Focus(w);
      owl::pump_for(400);
      type_text("", true);
      owl::pump_for(1500);
      if (!p.Find(title) || (*next && p.Find(next))) return;
    }
  }
  std::string root, logs;
};

TEST_F(CopiedProgram, FirstRunByOptionMeasuresTheMachineAndEnds) {
  std::unique_ptr<ProgramSession> program(Start({"-i"}));
  ASSERT_TRUE(program->Started());
  ScreenWindow first = program->WaitFor("First-run configuration", 20000);
  ASSERT_TRUE(first) << "the first-run dialog did not open";
  save_screen("zbridge-first-run.png");
  Enter(*program, first, "First-run configuration", "Bidding systems");
  ScreenWindow systems = program->WaitFor("Bidding systems", 10000);
  ASSERT_TRUE(systems) << "the bidding systems step did not come";
  Enter(*program, systems, "Bidding systems");
  // The strength step of a first run: measured at once, no Cancel.
  ScreenWindow strength = program->WaitFor("Playing strength", 20000);
  ASSERT_TRUE(strength) << "the playing strength step did not come";
  owl::pump_for(500);
  save_screen("zbridge-first-run-strength.png");
  // OK, at its lower left.
  for (int i = 0; i < 3 && program->Find("Playing strength"); i++) {
    click_screen(strength.x + 73, strength.y + strength.h - 28);
    owl::pump_for(1500);
  }
  // Text 134 closes the first run; then the program ends by itself.
  owl::pump_for(1500);
  save_screen("zbridge-first-run-end.png");
  ScreenWindow info = program->WaitFor("Info", 10000);
  EXPECT_TRUE(info) << "no closing text";
  if (info) Enter(*program, info, "Info");
  int status = 0;
  EXPECT_TRUE(program->WaitForExit(15000, &status)) << "the program did not end after the first run";
  std::string init = read_file(root + "/CONFIG/B-INIT.CFB");
  EXPECT_NE(init.find("is_init_config = 1"), std::string::npos) << init;
  // The installed 40 deals is no proposal of the measurement: the measured
  // strength was taken.
  EXPECT_NE(init.find("strength.N/S = "), std::string::npos) << init;
  EXPECT_EQ(init.find("strength.N/S = 40"), std::string::npos) << "the machine was not measured";
}

}  // namespace

namespace {

// A screen layout that needs a restart (the explanation box's place): the
// screen page of the preferences asks, Yes ends the program through its
// close path, the configuration has the place and the program starts again.
TEST_F(CopiedProgram, ScreenLayoutAsksForARestartAndYesEndsTheProgram) {
  std::unique_ptr<ProgramSession> program(Start({}));
  ASSERT_TRUE(program->Started());
  ScreenWindow frame = program->WaitFor("Zentor Bridge", 20000);
  ASSERT_TRUE(frame);
  program->WaitFor("Bidding box", 10000);
  owl::pump_for(1000);
  click_screen(frame.x + 60, frame.y + 14);
  owl::pump_for(800);
  save_screen("zbridge-settings-menu.png");
  click_screen(frame.x + 120, frame.y + 166);
  ScreenWindow sheet = program->WaitFor("Preferences", 5000);
  owl::pump_for(1000);
  save_screen("zbridge-preferences.png");
  ASSERT_TRUE(sheet) << "no preferences";
  // The tabs' right arrow until the last page shows, then its tab.
  for (int i = 0; i < 6; i++) {
    click_screen(sheet.x + 452, sheet.y + 21);
    owl::pump_for(300);
  }
  click_screen(sheet.x + 195, sheet.y + 21);
  owl::pump_for(800);
  save_screen("zbridge-preferences-screen.png");
  // The explanation box beside the table, then OK.
  click_screen(sheet.x + 41, sheet.y + 225);
  owl::pump_for(500);
  click_screen(sheet.x + 144, sheet.y + 321);
  ScreenWindow question = program->WaitFor("Question", 5000);
  save_screen("zbridge-restart-question.png");
  ASSERT_TRUE(question) << "no restart question";
  // Yes, and whatever the close path asks then (its default answers).
  for (int i = 0; i < 6; i++) {
    ScreenWindow box = program->WaitFor("Question", 2000);
    if (!box) break;
    program->Focus(box);
    owl::pump_for(400);
    type_text("", true);
    owl::pump_for(1200);
  }
  int status = 0;
  ASSERT_TRUE(program->WaitForExit(15000, &status)) << "Yes did not end the program";
  std::string config;
  for (const auto& e : fs::directory_iterator(root + "/CONFIG"))
    if (e.path().extension() == ".CFB") config += read_file(e.path().string());
  EXPECT_NE(config.find("expl_box_pos = 1"), std::string::npos) << config;

  // The next start reads it.
  program.reset(Start({}));
  ScreenWindow again = program->WaitFor("Zentor Bridge", 20000);
  ASSERT_TRUE(again) << "the program did not start again";
  program->WaitFor("Bidding box", 10000);
  owl::pump_for(1000);
  save_screen("zbridge-restarted.png");
  program->Stop();
}

}  // namespace
