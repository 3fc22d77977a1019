// zbridge started with the option i in a copy of the installation goes
// through the first-run configuration with its real dialogs, answered as a
// user answers them: the explanation, the bidding systems, the playing
// strength and the closing information; the program then ends, the base
// configuration records the first run, and the next start opens the table.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <wx/uiaction.h>

#include <string>

#include "platform/application.h"
#include "tests/app/program_session.h"
#include "tests/platform/screen_grab.h"
#include "tests/platform/ui_input.h"

namespace {

void shoot(const ScreenWindow& w, const char* name) { save_screenshot(name, w.x, w.y, w.w, w.h); }

// Enter on the window, as the keyboard's user confirms a dialog.
void confirm(ProgramSession& program, const ScreenWindow& w) {
  program.Focus(w);
  wxUIActionSimulator().Char(WXK_RETURN);
  owl::pump_for(800);
}

}  // namespace

TEST(ZbridgeFirstRun, OptionIGoesThroughTheRealDialogsStoresTheBaseConfigurationAndEnds) {
  owl::platform_init_for_tests();
  InstallationCopy install;
  ASSERT_FALSE(install.dir().empty());
  const std::string base = install.dir() + "/CONFIG/B-INIT.CFB";
  ASSERT_NE(read_text_file(base).find("is_init_config = 0"), std::string::npos);
  {
    ProgramSession program({"-i"}, install.dir() + "/zbridge.err", install.program());
    ASSERT_TRUE(program.Started());
    ScreenWindow first = program.WaitFor("First-run configuration", 20000);
    ASSERT_TRUE(first) << "no first-run dialog";
    owl::pump_for(500);
    shoot(first, "zbridge-first-run.png");
    // Five lines of text above OK alone (no Cancel): the text rows vary,
    // and the button row holds one button in its middle.
    std::vector<unsigned char> rgb = grab_screen_rgb(first.x, first.y, first.w, first.h);
    EXPECT_TRUE(rows_varied(rgb, first.w, 0, first.h / 2));
    confirm(program, first);
    ScreenWindow systems = program.WaitFor("Bidding systems", 10000);
    ASSERT_TRUE(systems) << "the bidding systems did not follow";
    shoot(systems, "zbridge-first-run-systems.png");
    confirm(program, systems);
    ScreenWindow strength = program.WaitFor("Playing strength", 10000);
    ASSERT_TRUE(strength) << "the playing strength did not follow";
    shoot(strength, "zbridge-first-run-strength.png");
    click_screen(strength.x + strength.w * 154 / 1000, strength.y + strength.h * 932 / 1000);
    owl::pump_for(800);
    ScreenWindow info = program.WaitFor("Info", 10000);
    ASSERT_TRUE(info) << "no closing information";
    shoot(info, "zbridge-first-run-done.png");
    confirm(program, info);
    int status = 0;
    ASSERT_TRUE(program.WaitForExit(10000, &status)) << "the program did not end after the first run";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_NE(read_text_file(base).find("is_init_config = 1"), std::string::npos) << read_text_file(base);
  // The next start is a normal one: the table, no first-run dialog.
  ProgramSession program({}, install.dir() + "/zbridge-next.err", install.program());
  ASSERT_TRUE(program.Started());
  ScreenWindow frame = program.WaitFor("Zentor Bridge", 20000);
  ASSERT_TRUE(frame);
  owl::pump_for(1500);
  EXPECT_FALSE(program.Find("First-run configuration"));
  shoot(frame, "zbridge-after-first-run.png");
  program.Stop();
}
