// The module's window: its lines, the tray menu and the close question.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "netmodule/link_commands.h"
#include "netmodule/module_log.h"
#include "netmodule/module_window.h"
#include "platform/application.h"
#include "platform/system.h"

namespace {

int questions = 0;
// Takes the place of the real message box, which would wait for a user. It counts the questions
// and answers No to each.
int answer_no(const char*, const char*, UINT) {
  questions++;
  return IDNO;
}

// A separator has no text, so it appears as two bars in a row in the joined string.
std::string menu_texts(const owl::TMenu& menu) {
  std::string texts;
  for (int k = 0; k < menu.GetMenuItemCount(); k++) texts += menu.GetItemText(k) + "|";
  return texts;
}

}  // namespace

TEST(ModuleWindow, LinesMenuAndCloseQuestion) {
  char dir[] = "/tmp/znet-window-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  setenv("ZTLOGDIR", dir, 1);
  owl::platform_init_for_tests();
  // Has to be in place before CM_EXIT is routed below.
  set_message_box_hook(answer_no);
  TModuleWindow* window = new TModuleWindow;
  ASSERT_TRUE(window->Create());
  window->Show(SW_HIDE);

  log_status("Local TCP/IP port %u", 1100u);
  report_error(7);
  log_trace("not shown");
  owl::TListBox* list = window->GetList();
  // The status line and the error are listed; the trace is not.
  ASSERT_EQ(list->GetCount(), 2);
  EXPECT_EQ(list->GetString(0), "LOG: Local TCP/IP port 1100");
  EXPECT_EQ(list->GetString(1), "ERROR: requested TCP/IP port not available");

  EXPECT_EQ(menu_texts(*window->BuildPopupMenu()),
            "Log &trace messages to file|Log &status messages to file|Log &error messages to file||"
            "&Clear log|&Show||E&xit|");
  // A left click on the tray shows the window, a second one hides it.
  window->PostMessage(TModuleWindow::WM_TRAY_NOTIFY, 1, WM_LBUTTONDOWN);
  // The posted message is handled only when the queue is pumped, so the state is awaited rather
  // than checked at once.
  ASSERT_TRUE(owl::pump_until([window] { return window->IsShownByUser(); }, 2000));
  // Separators count as items: three log entries are 0 to 2, a separator is 3, "Clear log" is 4,
  // so Show or Hide is 5. The menu is built anew to pick up the changed text.
  EXPECT_EQ(window->BuildPopupMenu()->GetItemText(5), "&Hide");
  window->PostMessage(TModuleWindow::WM_TRAY_NOTIFY, 1, WM_LBUTTONDBLCLK);
  ASSERT_TRUE(owl::pump_until([window] { return !window->IsShownByUser(); }, 2000));

  window->RouteCommand(TModuleWindow::CM_STATUS_TO_FILE);
  // Status to file brings errors along: 2 + 4 = 6.
  EXPECT_EQ(get_file_log_mask(), 6);
  EXPECT_TRUE(is_log_file_open());
  window->RouteCommand(TModuleWindow::CM_CLEAR_LOG);
  owl::pump_for(50);
  EXPECT_EQ(list->GetCount(), 0);

  // The user is asked before the module closes; "EXIT" closes it without.
  window->RouteCommand(TModuleWindow::CM_EXIT);
  // The hook answered No, so the window must still exist after the one question.
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(window->IsWindow());
  uint32_t reply[5];
  ASSERT_TRUE(dde_answer_request("EXIT", reply));
  // Once "EXIT" has been requested, CanClose agrees without asking, so the count stays at 1.
  EXPECT_TRUE(window->CanClose());
  EXPECT_EQ(questions, 1);
}
