// The updater's dialog on the X server against the loopback server:
// looking for updates, the explanation, download and installation, errors
// and closing. Screenshots go to tests/screenshots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "tests/support/temp_install.h"
#include "tests/update/loopback_server.h"
#include "tests/update/screenshot.h"
#include "tests/update/signing_key.h"
#include "update/texts.h"
#include "update/update_dialog.h"
#include "update/updater.h"

using namespace owl;

namespace {

// One message box as the hook saw it; shot is the screenshot's path, or "" when none was asked for
// or it failed.
struct Box {
  std::string text, caption, shot;
};
std::vector<Box> boxes;
// The hook is a plain function without user data, so the dialog it photographs, the answer it
// gives and the boxes it records are kept at file level.
TWindow* shown_dialog = nullptr;
int box_answer = IDYES;
std::string shot_name;

// Stands in for the real message box and returns at once, so no test waits for a user. The picture
// is taken in here because the dialog may close as soon as the answer is returned.
int box_hook(const char* text, const char* caption, UINT) {
  Box b{text, caption, ""};
  if (!shot_name.empty()) b.shot = save_screenshot(shown_dialog, shot_name);
  boxes.push_back(b);
  return box_answer;
}

class UpdateDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_init_for_tests();
    set_message_box_hook(box_hook);
    set_app_root_dir(root.dir().c_str());
    // The server member is built before SetUp runs, so its port is already known here.
    root.write("config/update.cfg", "application = zb\ndate = 2011-01-01\nserver = " + server.address() + "\n");
    std::string body = "new program file";
    // The path on the server joins "/update/", the application name "zb" and the path from the
    // file line. The checksum in the description is computed from this same body, so the two
    // agree.
    server.set_body("/update/zb/lib/a/b.dat", body);
    publish("file lib/a/b.dat 2011-03-10 " + sha256_of(body) +
            "\nexplanation\neng\n Version 2.1 of the bridge program:\n - new bidding rules\n"
            " - faster card play\ndeu\n Version 2.1 des Bridge-Programms:\n - neue Reizregeln\n"
            " - schnelleres Kartenspiel\n");
    module.reset(new TModule((std::string(ZB_SOURCE_DIR_PATH) + "/data/LIB/Z-UPDATE").c_str()));
  }
  void TearDown() override {
    // Runs while server and root still exist, because the fixture's members are destroyed only
    // after TearDown.
    FinishUpdates();
    set_message_box_hook(nullptr);
  }
  // Posted, not sent: the handler runs only when the test pumps messages, so a click is followed
  // by pump_until.
  void click(TUpdateDialog& dlg, int id) { dlg.PostMessage(WM_COMMAND, (WPARAM)id, 0); }
  // The description file with its signature.
  void publish(const std::string& text) {
    // Text and signature must change together, since the signature covers the exact bytes of the
    // text.
    server.set_body("/update/zb/update.cfg", text);
    server.set_body("/update/zb/update.cfg.sig", signer.sign(text));
  }
  // Its constructor gives the public key to the updater, so the key is in place before a test
  // starts a check.
  SigningKey signer;
  TempInstall root;
  LoopbackServer server;
  std::unique_ptr<TModule> module;
};

}  // namespace

TEST_F(UpdateDialogTest, LookDownloadAndInstall) {
  set_update_language(0);
  TUpdateDialog dlg(module.get());
  ASSERT_TRUE(dlg.Create());
  shown_dialog = &dlg;
  EXPECT_EQ(dlg.GetCaption(), "Zentor Software Update Program");
  EXPECT_EQ(dlg.Look()->GetText(), "&Look for available updates");
  EXPECT_FALSE(dlg.Download()->IsWindowVisible());
  EXPECT_FALSE(save_screenshot(&dlg, "update-1-start.png").empty());

  click(dlg, IDC_LOOK);
  ASSERT_TRUE(pump_until([&] { return dlg.Download()->IsWindowVisible(); }, 20000));
  EXPECT_FALSE(dlg.Look()->IsWindowVisible());
  // The blank that marks explanation lines is gone, and lines end in "\n" here.
  EXPECT_EQ(dlg.Text()->GetText(), "Version 2.1 of the bridge program:\n- new bidding rules\n- faster card play\n");
  EXPECT_TRUE(dlg.QuickExit());
  EXPECT_FALSE(save_screenshot(&dlg, "update-2-available.png").empty());

  // Set only around the final box, so that the hook takes a picture of this one and not of others.
  shot_name = "update-3-finished.png";
  click(dlg, IDC_DOWNLOAD);
  ASSERT_TRUE(pump_until([&] { return !boxes.empty(); }, 20000));
  shot_name.clear();
  EXPECT_EQ(boxes[0].text, "Update finished successfully");
  EXPECT_EQ(boxes[0].caption, "Information");
  EXPECT_FALSE(boxes[0].shot.empty());
  EXPECT_FALSE(dlg.IsWindow());  // the dialog ended
  EXPECT_EQ(root.read("lib/a/b.dat"), "new program file");
}

TEST_F(UpdateDialogTest, ErrorInGermanThenASecondLook) {
  set_update_language(1);
  set_text_code_page(1252);
  server.set("/update/zb/update.cfg", LoopbackResource{"", 404});
  TUpdateDialog dlg(module.get());
  ASSERT_TRUE(dlg.Create());
  shown_dialog = &dlg;
  // The literal is split after the first \xFC because "f" and "e" are hex digits and would be read
  // as part of the escape. The second one is followed by "g" and needs no split.
  EXPECT_EQ(dlg.Look()->GetText(), "&Pr\xFC" "fen auf verf\xFCgbare Updates");
  EXPECT_FALSE(save_screenshot(&dlg, "update-4-german.png").empty());
  click(dlg, IDC_LOOK);
  ASSERT_TRUE(pump_until([&] { return !boxes.empty(); }, 20000));
  EXPECT_EQ(boxes[0].text, "No response from server");
  EXPECT_EQ(boxes[0].caption, "Update gescheitert!");
  // After an error the dialog must be ready for another try, which the second click below relies
  // on.
  EXPECT_TRUE(dlg.Look()->IsWindowEnabled());
  EXPECT_FALSE(UpdateRunning());
  // The explanation in German the second time.
  publish("file x 2011-01-01 " + sha256_of("x") + "\nexplanation\ndeu\n Neue Karten\n");
  click(dlg, IDC_LOOK);
  ASSERT_TRUE(pump_until([&] { return dlg.Download()->IsWindowVisible(); }, 20000));
  EXPECT_EQ(dlg.Text()->GetText(), "Neue Karten\n");
  EXPECT_FALSE(save_screenshot(&dlg, "update-5-german-available.png").empty());
  // Closing now asks nothing and installs nothing.
  dlg.SendMessage(WM_CLOSE);
  pump_for(100);
  // The one box is the earlier error message, so closing added none.
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(dlg.IsWindow());
  EXPECT_FALSE(root.exists("x"));
}

TEST_F(UpdateDialogTest, ClosingDuringTheCheckAsksFirst) {
  LoopbackResource slow;
  slow.body = "file x 2011-01-01\n";
  // The server pauses 150 ms in the middle of the header, which keeps the check running while the
  // test closes the dialog.
  slow.split_header = true;  // the answer takes a moment
  server.set("/update/zb/update.cfg", slow);
  TUpdateDialog dlg(module.get());
  ASSERT_TRUE(dlg.Create());
  click(dlg, IDC_LOOK);
  pump_until([&] { return UpdateRunning() != 0; }, 2000);
  box_answer = IDNO;
  // Sent, not posted, so the question has been asked and answered when the call returns. IDNO
  // keeps the dialog, and IDYES below ends both the dialog and the running check.
  dlg.SendMessage(WM_CLOSE);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Update is in progress, do you want to abort it?");
  EXPECT_TRUE(dlg.IsWindow());
  box_answer = IDYES;
  dlg.SendMessage(WM_CLOSE);
  EXPECT_FALSE(dlg.IsWindow());
  EXPECT_FALSE(UpdateRunning());
}

TEST_F(UpdateDialogTest, PlacedOnTheScreen) {
  TUpdateDialog dlg(module.get());
  ASSERT_TRUE(dlg.Create());
  pump_for(100);
  TRect r = dlg.GetWindowRect();
  int sw = get_system_metrics(SM_CXSCREEN), sh = get_system_metrics(SM_CYSCREEN);
  EXPECT_NEAR(r.left, (sw - r.Width()) / 2, 2);
  // Centred, then lowered by a twentieth of the screen: with a height of 1000 and a dialog of 400
  // the top is 50 + 300 = 350.
  EXPECT_NEAR(r.top, sh / 20 + (sh - r.Height()) / 2, 2);
  // Too wide for the screen and, once lowered, too tall. On a screen 1080 high the top would be 54
  // + 50 = 104 and the bottom 104 + 980 = 1084, so it has to move up by 4. Below a height of 1000
  // it would not reach the bottom edge.
  dlg.MoveWindow(0, 0, sw + 200, sh - 100);
  pump_for(100);
  PosWindow(&dlg);
  pump_for(100);
  r = dlg.GetWindowRect();
  EXPECT_EQ(r.right, sw);   // ends at the right edge, its left part off the screen
  EXPECT_EQ(r.bottom, sh);  // moved up to the bottom edge
}
