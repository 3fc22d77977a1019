// The fixture of the network windows' tests: the window layer, the window
// templates and the program's texts installed, the lines the windows send
// to the network module recorded, a main window as their parent; pictures
// of a window go below the build folder.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "core/texts.h"
#include "net/line_protocol.h"
#include "net/net_events.h"
#include "net/net_windows.h"
#include "platform/application.h"
#include "tests/game/game_fixture.h"
#include "tests/platform/window_pictures.h"
#include "tests/support/file_text.h"

inline std::vector<std::string> net_lines_sent;

inline bool is_control_enabled(owl::TWindow& dialog, int id) {
  owl::TWindow* w = dialog.ChildWithId(id);
  return w && w->IsWindowEnabled();
}

class NetWindowTest : public GameTest {
 protected:
  // The templates are paths below data/.
  void SetUpWindows(std::initializer_list<const char*> templates) {
    GameTest::SetUp();
    owl::platform_init_for_tests();
    for (const char* f : templates)
      install.write(f, read_file(std::string(ZB_SOURCE_DIR_PATH) + "/data/" + f));
    install.write("LIB/STRINGS/ZT-S-E.INP", read_file(ZB_ROOT_PATH "/LIB/STRINGS/ZT-S-E.INP"));
    ASSERT_EQ(load_text_files(), 0);
    net_lines_sent.clear();
    set_net_link_sender([](uint32_t, uint32_t, uint32_t, const char* payload) {
      net_lines_sent.push_back(payload ? payload : "");
      return true;
    });
    parent.Create();
    set_net_windows_parent(&parent);
  }
  void TearDown() override {
    set_net_link_sender(nullptr);
    set_net_windows_parent(nullptr);
    set_net_kind(0);
    GameTest::TearDown();
  }
  owl::TWindow parent{nullptr, "main"};
};
