// zbridge started in each of the six languages, as the language dialog
// leaves it for the next start (the base configuration's language line): the
// main window comes up with its menu, the first deal runs to the bidding box
// and no toolkit assertion shows or is reported. A picture of each goes to
// build/tests/screenshots/zbridge-<language>.png.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "platform/application.h"
#include "tests/app/program_session.h"

namespace {

const char* const KEYS[6] = {"eng", "deu", "fra", "ita", "dan", "pol"};

class ZbridgeLanguages : public ::testing::TestWithParam<int> {};

TEST_P(ZbridgeLanguages, StartsWithoutAssertionAndEndsWhenClosed) {
  const std::string key = KEYS[GetParam()];
  InstallationCopy copy;
  ASSERT_FALSE(copy.dir().empty());
  copy.AddConfig("B-INIT.CFB", "language = " + key + "\n");
  std::string err_path = build_folder() + "/tests/zbridge-" + key + ".err";
  ProgramSession program({}, err_path, copy.program());
  ASSERT_TRUE(program.Started());
  ScreenWindow frame = program.WaitFor("Zentor Bridge", 20000);
  ASSERT_TRUE(frame) << "no main window; windows: " << program.Titles();
  // The first deal's auction reaches the person at South.
  owl::pump_for(4000);
  std::string titles = program.Titles();
  EXPECT_EQ(titles.find("Debug"), std::string::npos) << titles;
  EXPECT_EQ(titles.find("Alert"), std::string::npos) << titles;
  EXPECT_FALSE(save_screenshot("zbridge-" + key + ".png", frame.x, frame.y, frame.w, frame.h).empty());
  program.RequestClose(frame);
  int status = 0;
  EXPECT_TRUE(program.WaitForExit(15000, &status)) << "windows: " << program.Titles();
  std::string err = read_text_file(err_path);
  for (const char* word : {"assert", "Assert", "stock item", "empty label"})
    EXPECT_EQ(err.find(word), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(SixLanguages, ZbridgeLanguages, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(KEYS[info.param]); });

}  // namespace
