// Starting programs without a shell, and 8-bit text conversion.
#include <gtest/gtest.h>
#include <cstdlib>
#include "platform/system.h"

namespace {

TEST(RunProgram, ArgumentsReachTheProgramAsTheyAre) {
  // With a shell in between these would be split or run as commands.
  EXPECT_EQ(run_program_wait({"test", "a;b c $(x)", "=", "a;b c $(x)"}), 0);
  EXPECT_EQ(run_program_wait({"test", "x y", "=", "x"}), 1);
  EXPECT_EQ(run_program_wait({"sh", "-c", "exit 3"}), 3);
  EXPECT_EQ(run_program_wait({"/nonexistent/z-update"}), -1);
  EXPECT_EQ(run_program({}), 0);
  std::string long_path(300, 'p');
  EXPECT_EQ(run_program_wait({"test", "-n", long_path}), 0);  // nothing is cut
}

TEST(TextConversion, CodePages) {
  set_text_code_page(1252);
  EXPECT_EQ(text_to_utf8("S\xf8ren \x80"), "S\xc3\xb8ren \xe2\x82\xac");  // ø, €
  EXPECT_EQ(utf8_to_text("S\xc3\xb8ren"), "S\xf8ren");
  set_text_code_page(1250);
  EXPECT_EQ(text_to_utf8("B\xb3\xb9" "d"), "B\xc5\x82\xc4\x85" "d");  // ł, ą
  EXPECT_EQ(utf8_to_text("\xc5\x82"), "\xb3");
  set_text_code_page(1252);
}

}  // namespace

namespace {

TEST(Backend, X11UnlessTheUserChose) {
  unsetenv("GDK_BACKEND");
  select_x11_backend();
  EXPECT_STREQ(getenv("GDK_BACKEND"), "x11");
  setenv("GDK_BACKEND", "wayland", 1);
  select_x11_backend();
  EXPECT_STREQ(getenv("GDK_BACKEND"), "wayland");
}

}  // namespace
