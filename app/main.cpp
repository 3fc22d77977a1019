// zbridge: the program's entry. It runs in its installation folder and
// holds the program lock (the updater waits for it); a failed start-up is
// shown in a message box and ends the program.
#include <unistd.h>

#include <string>

#include "app/application.h"
#include "app/wiring.h"
#include "core/fileutil.h"
#include "game/startup.h"
#include "platform/dialog_program.h"
#include "platform/system.h"
#include "update/runlock.h"

namespace {
int show_start_error(const char* text) {
  owl::run_dialog_program("zbridge", [text] {
    platform_message_box(nullptr, text, "Zentor Bridge", MB_OK | MB_ICONERROR);
    return 0;
  });
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  std::string folder = owl::get_program_folder();
  if (chdir(folder.c_str()) != 0) return 1;
  set_install_dir(folder.c_str());
  if (!hold_program_lock(folder.c_str()))
    return show_start_error("The program is being updated; start it again when the update has ended.");
  wire_program();
  int rc;
  {
    TApp app(argc, argv);
    if (app.StartUpResult() != 0) {
      std::string error = get_start_up_error();
      rc = show_start_error(error.c_str());
    } else {
      rc = app.Run(argc, argv);
    }
  }
  return rc;
}
