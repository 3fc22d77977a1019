// Dialog programs and the Escape key.
#include "platform/dialog_program.h"
#include <unistd.h>
#include <climits>
#include <cstdio>
#include <string>
#include "platform/dialog.h"
#include "platform/native.h"
#include "platform/system.h"

namespace owl {

// The dialogs run inside body, because the toolkit's main loop is not entered here. OnExit has to
// come before wxEntryCleanup, which deletes the application object.
int run_dialog_program(const char* name, const std::function<int()>& body) {
  select_x11_backend();
  wxApp::SetInstance(new wxApp);
  static std::string program;
  program = name ? name : "program";
  static char* argv[] = {&program[0], nullptr};
  int argc = 1;
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    fprintf(stderr, "%s: cannot start the toolkit (no display?)\n", program.c_str());
    return -1;
  }
  int rc = body();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}

std::string get_program_folder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  // readlink adds no ending zero, so a byte was kept for it. "/opt/game/play" gives "/opt/game",
  // "/play" gives "/", and a failed read gives ".".
  if (n <= 0) return ".";
  path[n] = 0;
  std::string folder(path);
  size_t slash = folder.rfind('/');
  return slash == 0 ? "/" : folder.substr(0, slash);
}

void route_escape_key(TDialog* dialog, int command) {
  wxWindow* w = dialog ? dialog->GetWx() : nullptr;
  if (!w) return;
  // The handler keeps the serial and looks the dialog up at the key press. An Escape is not
  // skipped, even with command 0, so the toolkit's own Escape handling does not run.
  uint64_t serial = dialog->GetSerial();
  w->Bind(wxEVT_CHAR_HOOK, [serial, command](wxKeyEvent& e) {
    if (e.GetKeyCode() != WXK_ESCAPE) {
      e.Skip();
      return;
    }
    TWindow* owner = TWindow::FromSerial(serial);
    if (owner && command) owner->PostMessage(WM_COMMAND, (WPARAM)command, 0);
  });
}

}  // namespace owl
