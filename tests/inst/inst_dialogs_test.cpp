// The setup dialog and the uninstaller's window with its log dialog on the
// X server. Screenshots go to tests/screenshots.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/wx.h>

#include <string>
#include <vector>

#include "inst/remove.h"
#include "inst/setup.h"
#include "inst/setup_dialog.h"
#include "inst/texts.h"
#include "inst/uninst_dialog.h"
#include "platform/application.h"
#include "platform/system.h"
#include "tests/inst/temp_home.h"
#include "tests/update/screenshot.h"

using namespace owl;

namespace {

// Stands in for message boxes: the hook records each text and returns the preset answer, so no
// test waits for a click. The list is not cleared between dialogs, so later checks index into the
// whole sequence.
std::vector<std::string> boxes;
int answer = IDYES;
int box_hook(const char* text, const char*, UINT) {
  boxes.push_back(text);
  return answer;
}

std::string library(const char* name) { return std::string(ZB_SOURCE_DIR_PATH) + "/data/LIB/" + name; }

// The cast is unchecked, so the id must belong to a check box of a dialog that has been created.
bool checked(TDialog& dlg, int id) { return static_cast<wxCheckBox*>(dlg.GetItem(id))->GetValue(); }
void check(TDialog& dlg, int id, bool on) {
  static_cast<wxCheckBox*>(dlg.GetItem(id))->SetValue(on);
}

}  // namespace

TEST(SetupDialog, ChoicesAndEscape) {
  platform_init_for_tests();
  TempHome t;
  use_setup_texts();
  // ReadConfiguration is given no path, so the working directory is moved to the temporary
  // installation first.
  ASSERT_EQ(chdir(t.install().c_str()), 0);
  ASSERT_TRUE(ReadConfiguration());
  TModule module(library("Z-INST-D").c_str());
  {
    TSetupDialog dlg(&module);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetCaption(), "Zentor Bridge installation");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_GROUP_BOX), "The installation program should create :");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_RUN_PROGRAM), "Start Zentor Bridge");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_GROUP_NAME), "Zentor");
    EXPECT_TRUE(checked(dlg, IDC_DESKTOP_ICON));
    EXPECT_TRUE(checked(dlg, IDC_START_MENU));
    EXPECT_FALSE(checked(dlg, IDC_DESKTOP_FOLDER));
    EXPECT_TRUE(checked(dlg, IDC_RUN_PROGRAM));
    EXPECT_FALSE(save_screenshot(&dlg, "setup-1.png").empty());
    check(dlg, IDC_DESKTOP_FOLDER, true);
    check(dlg, IDC_RUN_PROGRAM, false);
    dlg.SetDlgItemText(IDC_GROUP_NAME, "Card games");
    // The command is only queued here; the dialog handles it while pump_until runs the message
    // loop. The settings can be checked only after the window has gone.
    dlg.PostMessage(WM_COMMAND, IDOK, 0);
    pump_until([&] { return !dlg.IsWindow(); }, 2000);
    EXPECT_FALSE(dlg.IsWindow());
  }
  EXPECT_EQ(get_setup_settings().create_desktop_folder, 1);
  EXPECT_EQ(get_setup_settings().run_program, 0);
  EXPECT_EQ(get_setup_settings().GroupnameStr, "Card games");
  // The icons are created from the settings the dialog has just stored, so the typed group name
  // must appear as a folder both on the desktop and among the applications.
  CreateDesktopIcon();
  EXPECT_TRUE(t.exists(t.desktop() + "/Card games/Zentor Bridge.desktop"));
  EXPECT_TRUE(t.exists(t.applications() + "/Card games/Readme-2.1.desktop"));

  // An update in German; Escape keeps the settings.
  t.settings("ExeName=zbridge\nIconName=Zentor Bridge\nGroupName=Zentor\nIsUpdate=1\nLang=deu\n");
  ASSERT_TRUE(ReadConfiguration());
  // The German texts are compared as single bytes in code page 1252, where the last letter of the
  // menu label is 0xFC.
  set_text_code_page(1252);
  TSetupDialog dlg(&module);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.GetCaption(), "Zentor Bridge-Update");
  EXPECT_EQ(dlg.GetDlgItemText(IDC_GROUP_BOX), "Das Update-Programm soll erzeugen :");
  EXPECT_EQ(dlg.GetDlgItemText(IDC_START_MENU), "einen Eintrag im Anwendungsmen\xFC");
  EXPECT_FALSE(save_screenshot(&dlg, "setup-2-update-german.png").empty());
  check(dlg, IDC_DESKTOP_ICON, false);
  // The key event goes straight to the dialog's handler, so the test does not depend on which
  // window has the keyboard focus.
  wxKeyEvent escape(wxEVT_CHAR_HOOK);
  escape.m_keyCode = WXK_ESCAPE;
  dlg.GetWx()->GetEventHandler()->ProcessEvent(escape);
  pump_until([&] { return !dlg.IsWindow(); }, 2000);
  EXPECT_FALSE(dlg.IsWindow());
  EXPECT_EQ(get_setup_settings().create_icon, 1);  // the dialog's choice was not taken
}

TEST(UninstallWindow, AsksRemovesAndReports) {
  platform_init_for_tests();
  set_message_box_hook(box_hook);
  TempHome t;
  use_uninst_texts();
  set_inst_language(0);
  t.write(t.home() + "/link.desktop", "[Desktop Entry]\n");
  // The list names a single link and the installation folder, the latter through a placeholder
  // that expand_installdir must replace before the dialogs work with the list.
  t.write(t.install() + "/UNINST.CFG", "PROG Zentor Bridge\nUNINSTEXE z-uninst\nINSTALLDIR " + t.install() +
                                           "\nLINK " + t.home() + "/link.desktop\nDIR R %INSTALLDIR\n");
  uninst_list list;
  ASSERT_TRUE(read_uninst_list((t.install() + "/UNINST.CFG").c_str(), &list));
  expand_installdir(&list);
  ASSERT_TRUE(open_protocol(list.uninstexe));
  TModule module(library("Z-UNINST").c_str());
  // Declared before the dialogs and therefore destroyed after them, as a parent window has to be.
  TUninstallWindow window("Uninstall - Zentor Bridge");
  window.Attr.W = 900;
  window.Attr.H = 640;
  ASSERT_TRUE(window.Create());
  window.Show(SW_SHOWNORMAL);

  // No: nothing is removed.
  answer = IDNO;
  {
    // With true as the last argument the dialog asks the opening question. The answer No closes it
    // after that one box, with the folder still there.
    TUninstallDialog dlg(&window, &module, &list, true);
    ASSERT_TRUE(dlg.Create());
    pump_until([&] { return !dlg.IsWindow(); }, 3000);
    EXPECT_FALSE(dlg.IsWindow());
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "You remove 'Zentor Bridge' from your PC - do you want to proceed ?");
  EXPECT_TRUE(t.exists(t.install()));

  answer = IDYES;
  // With false the opening question is skipped, so the next recorded box is the final checkpoint,
  // at index 1.
  TUninstallDialog dlg(&window, &module, &list, false);
  ASSERT_TRUE(dlg.Create());
  // The Close button is enabled once the removal is done, so waiting for it keeps the checks of
  // files and log from running too early.
  ASSERT_TRUE(pump_until([&] { return dlg.CloseButton()->IsWindowEnabled(); }, 5000));
  EXPECT_EQ(boxes[1], "Last checkpoint - if you select 'Yes' 'Zentor Bridge' will be removed !");
  EXPECT_FALSE(t.exists(t.install()));
  EXPECT_FALSE(t.exists(t.home() + "/link.desktop"));
  std::string log = dlg.Log()->GetText();
  // The log is compared as a whole, so the order of the steps counts too: icons first, then disk
  // files, then the hint about the protocol file, which is still open and has to be deleted by
  // hand.
  std::string expected = "program location: " + t.install() +
             "\n\nRemoving icons\n\nRemoving disk files\n\nZentor Bridge - uninstallation finished\n\n"
             "As a last (not necessary) cleanup step, please remove manually\n"
             "in the folder '" + t.home() + "/tmp' the file 'z-UNINST.PRT'\n";
  EXPECT_EQ(log, expected);
  EXPECT_EQ(dlg.GetCaption(), "Uninstall log");
  // The window's gradient: dark at the top, cyan at the bottom.
  TRect client = window.GetClientRect();
  // Both points lie 5 pixels from the right edge, one near the top and one at the bottom. Cyan
  // means equal green and blue without red; the limits 40 and 200 leave room for the gradient's
  // steps.
  TColor top = window.GetBufferPixel(client.Width() - 5, 80);
  TColor bottom = window.GetBufferPixel(client.Width() - 5, client.Height() - 5);
  EXPECT_LT(top.Green(), 40);
  EXPECT_GT(bottom.Green(), 200);
  EXPECT_EQ(bottom.Green(), bottom.Blue());
  EXPECT_EQ(bottom.Red(), 0);
  EXPECT_FALSE(save_screenshot(&window, "uninstall-1-window.png").empty());
  EXPECT_FALSE(save_screenshot(&dlg, "uninstall-2-log.png").empty());
  dlg.PostMessage(WM_COMMAND, IDC_CLOSE, 0);
  pump_until([&] { return !dlg.IsWindow(); }, 2000);
  EXPECT_FALSE(dlg.IsWindow());
  close_protocol();
  // The hook is global, so it is removed to keep later tests from getting its preset answers.
  set_message_box_hook(nullptr);
}
