// The language library, dialog texts and table cells on real windows.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "core/fileutil.h"
#include "core/letters.h"
#include "core/texts.h"
#include "platform/application.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

namespace {

class AppGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The windows and drawing surfaces below need the platform to be started first.
    owl::platform_init_for_tests();
    const char* src = ZB_SOURCE_DIR_PATH;
    set_install_dir((std::string(src) + "/tests/platform/data").c_str());
  }
  // The library is held globally, and the first test expects to find it closed.
  void TearDown() override { free_language_module(); }
};

TEST_F(AppGuiTest, LanguageLibraryLoadsOnceAndGivesTemplates) {
  EXPECT_FALSE(is_language_module_open());
  owl::TModule* m = get_language_module();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->IsLoaded());
  EXPECT_TRUE(m->HasTemplate(120));
  // A second call returns the module already loaded and does not open another.
  EXPECT_EQ(get_language_module(), m);
  free_language_module();
  EXPECT_FALSE(is_language_module_open());
}

// Dialog texts come from the dialog-text file, which only Polish has.
TEST_F(AppGuiTest, DialogTextsReplaceCaptionAndControlTexts) {
  const char* src = ZB_SOURCE_DIR_PATH;
  std::string base = std::string(src) + "/tests";
  // The dialog template comes from one data folder and the texts from another, so the module is
  // opened by its path and not through get_language_module(). Folder and language must be set
  // before load_text_files().
  owl::TModule module((base + "/platform/data/LIB/ENG").c_str());
  set_install_dir((base + "/app/data").c_str());
  set_language("PO", nullptr);
  end_file_language();
  ASSERT_EQ(get_language(), 5);
  ASSERT_EQ(load_text_files(), 0);
  owl::TDialog dlg(nullptr, 120, &module);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.GetCaption(), "Example");
  // The controls must exist before their texts can be replaced, so this comes after Create(). The
  // check before it shows that the caption was still the template's own.
  set_dialog_texts(&dlg);
  EXPECT_EQ(dlg.GetCaption(), "Przetlumaczony tytul");
  EXPECT_EQ(dlg.GetDlgItemText(1203), "Wybor X");
  EXPECT_EQ(dlg.GetDlgItemText(401), "Zmieniony");
  // A dialog without texts keeps its own.
  owl::TDialog other(nullptr, 120, &module);
  ASSERT_TRUE(other.Create());
  // Number 7 has no entry in the dialog texts, although the window itself is the same template as
  // above.
  set_dialog_texts_by_id(7, &other);
  EXPECT_EQ(other.GetCaption(), "Example");
}

TEST_F(AppGuiTest, ColouredBoxes) {
  owl::TBitmap bmp(100, 30);
  owl::TMemoryDC dc(bmp);
  // A background unlike the fill colours, so that a pixel painted outside a box shows up.
  dc.FillSolidRect(owl::TRect(0, 0, 100, 30), owl::TColor(10, 20, 30));
  const struct { char code; bool frame; owl::TColor fill; } rows[] = {
      {'1', true, owl::TColor(192, 255, 192)}, {'2', false, owl::TColor(192, 192, 192)},
      {'h', true, owl::TColor(128, 192, 255)}, {'b', false, owl::TColor(0, 0, 255)},
      {'x', true, owl::TColor(255, 255, 255)}};
  int x = 0;
  for (const auto& r : rows) {
    // The box covers rows 5 to 24. Row 15 is therefore inside, row 25 must still be background,
    // and the corner at row 5 shows the frame or, without one, the fill.
    fill_coloured_box(dc, x, 5, 20, 20, r.frame, r.code);
    EXPECT_EQ(dc.GetPixel(x + 10, 15), r.fill) << r.code;
    EXPECT_EQ(dc.GetPixel(x, 5), r.frame ? owl::TColor(0, 0, 0) : r.fill) << r.code;
    EXPECT_EQ(dc.GetPixel(x + 10, 25), owl::TColor(10, 20, 30)) << r.code;  // bottom edge outside
    // The boxes stand side by side without a gap, each 20 wide.
    x += 20;
  }
}

}  // namespace
