// The program's dialogs in each of the six languages, as a user who set the
// language sees them: every template of the language's own library and the
// bidding box open with no toolkit assertion and no label wider than its
// place, the box in the language's texts. (That the libraries hold every
// text in their language the language library test checks template by
// template.) Pictures of the main dialogs go to
// build/tests/screenshots/lang-<language>-<dialog>.png, and of every dialog
// with a label that does not fit.
#include <gtest/gtest.h>

#include <dirent.h>

#include <set>
#include <string>
#include <vector>

#include "biddingui/bidding_box.h"
#include "core/auction.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/texts.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "tests/platform/control_facts.h"
#include "tests/platform/window_pictures.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_install.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {

const std::string SOURCE = ZB_SOURCE_DIR_PATH;
// The dialogs whose pictures are kept: players, enter a deal, dealer and
// vulnerability, rearrange, save deals, enter result, claim, deal file,
// deal filter, bid evaluation, and the settings (game mode to language).
const std::set<int> PICTURED = {1, 6, 10, 11, 27, 28, 62, 83, 84, 95, 120};

void copy_folder(TempInstall& install, const std::string& from, const std::string& to) {
  DIR* dir = opendir(from.c_str());
  if (!dir) return;
  while (dirent* e = readdir(dir))
    if (e->d_name[0] != '.') install.write(to + "/" + e->d_name, read_file(from + "/" + e->d_name));
  closedir(dir);
}

std::string describe(const ControlFacts& f) {
  return f.kind + " " + std::to_string(f.id) + " \"" + f.label + "\" needs " + std::to_string(f.text_width) + "x" +
         std::to_string(f.text_height) + ", has " + std::to_string(f.width) + "x" + std::to_string(f.height);
}

class Languages : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    platform_init_for_tests();
    collect_toolkit_assertions();
    language = GetParam();
    code = get_language_code(language);
    copy_folder(install, SOURCE + "/data/LIB/ENG", "LIB/ENG");
    copy_folder(install, SOURCE + "/data/LIB/" + code, std::string("LIB/") + code);
    install.write("LIB/Z-BRIDGE/BIDBOX.xrc", read_file(SOURCE + "/data/LIB/Z-BRIDGE/BIDBOX.xrc"));
    std::string texts = std::string("LIB/STRINGS/ZT-S-") + get_language_letter(language) + ".INP";
    install.write(texts, read_file(std::string(ZB_ROOT_PATH) + "/" + texts));
    set_install_dir(install.dir().c_str());
    reset_language_state();
    reset_game_state();
    reset_auction_state();
    set_language(code.c_str(), nullptr);
    settle_language();
    ASSERT_EQ(get_language(), language);
    set_text_code_page(get_language_code_page(language));
    ASSERT_EQ(load_text_files(), 0);
  }
  void TearDown() override {
    free_language_module();
    set_text_code_page(1252);
    reset_texts_state();
    reset_language_state();
  }
  // The caption and the labelled controls of a template of a library; its
  // picture when asked for or when a label does not fit.
  bool Open(TModule* library, int number, std::string* caption, std::vector<ControlFacts>* controls,
            bool picture) {
    TDialog dialog(nullptr, number, library);
    if (!dialog.Create()) return false;
    set_dialog_texts(&dialog);
    pump_for(30);
    *caption = text_to_utf8(dialog.GetCaption().c_str());
    *controls = labelled_controls(dialog);
    for (const ControlFacts& f : *controls) picture = picture || f.cut();
    if (picture) save_screen_shot(dialog, "lang-" + code + "-D" + std::to_string(number) + ".png");
    dialog.Destroy();
    return true;
  }
  int language = 0;
  std::string code;
  TempInstall install;
};

TEST_P(Languages, EveryDialogFromTheLanguagesLibraryWithItsTextsInPlace) {
  TModule* library = get_language_module();
  ASSERT_TRUE(library->IsLoaded());
  EXPECT_NE(std::string(library->GetName()).find("LIB/" + code), std::string::npos)
      << "the language has a library of its own";
  TModule english((install.dir() + "/LIB/ENG").c_str(), true);
  int opened = 0;
  for (int number = 0; number < 400; number++) {
    if (!english.HasTemplate(number)) continue;
    SCOPED_TRACE("dialog " + std::to_string(number));
    ASSERT_TRUE(library->HasTemplate(number)) << "the template is missing";
    std::string caption;
    std::vector<ControlFacts> controls;
    if (!Open(library, number, &caption, &controls, PICTURED.count(number) > 0)) continue;  // a property page
    opened++;
    for (const ControlFacts& f : controls) EXPECT_FALSE(f.cut()) << "cut: " << describe(f);
  }
  EXPECT_GE(opened, 10);
  for (const std::string& a : take_toolkit_assertions()) ADD_FAILURE() << "toolkit assertion: " << a;
}

TEST_P(Languages, BiddingBoxSpeaksTheLanguage) {
  for (int seat = 0; seat < 4; seat++) set_player_type(seat, seat == SOUTH ? KIND_HUMAN : KIND_COMPUTER, 'P');
  set_dealer_seat(SOUTH);
  reset_auction();
  TWindow table(nullptr, "table");
  table.Attr.Style = WS_POPUP | WS_VISIBLE;
  table.Attr.W = 300;
  table.Attr.H = 200;
  ASSERT_TRUE(table.Create());
  auto* box = new TBiddingDlg(&table);
  ASSERT_TRUE(box->Create());
  ASSERT_TRUE(pump_until([&] { return box->IsWindowVisible(); }, 3000));
  pump_for(100);
  std::string caption = text_to_utf8(box->GetCaption().c_str());
  EXPECT_EQ(caption, text_to_utf8(get_text_by_id(524)));
  if (language != LANG_ENGLISH) {
    EXPECT_NE(caption, "Bidding box");
  }
  EXPECT_EQ(text_to_utf8(box->GetDlgItemText(IDC_PASS).c_str()), text_to_utf8(get_text_by_id(526)));
  for (const ControlFacts& f : labelled_controls(*box)) EXPECT_FALSE(f.cut()) << "cut: " << describe(f);
  save_screen_shot(*box, "lang-" + code + "-bidding-box.png");
  for (const std::string& a : take_toolkit_assertions()) ADD_FAILURE() << "toolkit assertion: " << a;
}

INSTANTIATE_TEST_SUITE_P(SixLanguages, Languages, ::testing::Range(0, (int)LANGUAGE_COUNT),
                         [](const ::testing::TestParamInfo<int>& info) { return get_language_code(info.param); });

}  // namespace
