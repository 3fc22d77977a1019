// Every text of a language as the windows show it: the staged 8-bit
// catalogue and the built-in texts through the window layer's conversion,
// compared with the authored UTF-8 files.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/letters.h"
#include "core/texts.h"
#include "platform/system.h"
#include "tests/support/authored_texts.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_install.h"

namespace {

class LanguageTexts : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override {
    set_text_code_page(1252);
    reset_texts_state();
    reset_language_state();
  }
  TempInstall install;
};

// Each language set as a user sets it; its texts loaded from the staged tree
// and shown through the code page the program takes for it.
TEST_P(LanguageTexts, EveryTextReachesTheWindowsAsAuthored) {
  int language = GetParam();
  char letter = get_language_letter(language);
  std::string file = std::string("LIB/STRINGS/ZT-S-") + letter + ".INP";
  install.write(file, read_file(std::string(ZB_ROOT_PATH) + "/" + file));
  set_language(get_language_code(language), nullptr);
  settle_language();
  ASSERT_EQ(get_language(), language);
  ASSERT_EQ(load_text_files(), 0);
  set_text_code_page(get_language_code_page(language));

  std::map<int, std::string> catalogue = authored_catalogue(letter);
  ASSERT_GT(catalogue.size(), 300u);
  for (const auto& [number, text] : catalogue) EXPECT_EQ(text_to_utf8(get_text_by_id(number)), text) << "text " << number;
  std::map<int, std::string> fixed = authored_fixed_texts(language);
  ASSERT_GT(fixed.size(), 150u);
  for (const auto& [number, text] : fixed) EXPECT_EQ(text_to_utf8(get_fixed_text(number)), text) << "built-in " << number;
}

INSTANTIATE_TEST_SUITE_P(SixLanguages, LanguageTexts, ::testing::Range(0, (int)LANGUAGE_COUNT));

// Polish words whose letters Windows-1252 shows as others ("Sieæ",
// "Rozdaj¹cy", "Ostrze¿enie"), and the menu text whose first letter
// Windows-1252 has no character for at all (an empty menu label).
TEST(PolishTexts, ShowTheirOwnLetters) {
  TempInstall install;
  install.write("LIB/STRINGS/ZT-S-P.INP", read_file(std::string(ZB_ROOT_PATH) + "/LIB/STRINGS/ZT-S-P.INP"));
  set_language("PO", nullptr);
  settle_language();
  ASSERT_EQ(load_text_files(), 0);
  set_text_code_page(get_language_code_page(get_language()));
  EXPECT_EQ(text_to_utf8(get_text_by_id(308)), "&Sie\xc4\x87");                             // Sieć
  EXPECT_EQ(text_to_utf8(get_fixed_text(6)), "Za\xc5\x82o\xc5\xbc" "enia");                  // Założenia
  EXPECT_EQ(text_to_utf8(get_fixed_text(213)), "Ostrze\xc5\xbc" "enie");                  // Ostrzeżenie
  EXPECT_EQ(text_to_utf8(get_text_by_id(37)), "\xc5\xb9r\xc3\xb3" "d&\xc5\x82o rozda\xc5\x84");  // Źród&ło rozdań
  set_text_code_page(1252);
  EXPECT_EQ(text_to_utf8(get_text_by_id(37)), "") << "Windows-1252 has no Ź: the label the menu refused";
  reset_texts_state();
  reset_language_state();
}

}  // namespace
