// z-update: started by the bridge program from its menu, in the
// installation folder, without arguments.
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/dialog.h"
#include "platform/dialog_program.h"
#include "platform/system.h"
#include "update/runlock.h"
#include "update/texts.h"
#include "update/tracelog.h"
#include "update/update_dialog.h"
#include "update/updater.h"

namespace {
// Upper limit for the wait at the lock; the updater goes on as soon as the lock is free.
const int PROGRAM_END_WAIT_MS = 10000;  // zbridge ends after starting the updater
}  // namespace

int main() {
  std::string program_folder = owl::get_program_folder();
  char root[PATH_MAX];
  if (!getcwd(root, sizeof root)) return 1;
  set_app_root_dir(root);  // InitZAppRootDir
  // The log has to be open before the trace calls below, and the language has to be read before
  // the code page is chosen.
  OpenLogFile(root);
  ReadLanguageConfig(root);
  int rc = owl::run_dialog_program("z-update", [&] {
    // Language 5 is the Polish column, whose texts are written in code page 1250; the other five
    // use 1252.
    set_text_code_page(get_update_language() == 5 ? 1250 : 1252);
    // Taken before the dialog opens and not released here: the lock lasts until the process ends.
    if (!take_update_lock(root, PROGRAM_END_WAIT_MS)) {
      trace("main", "the bridge program runs");
      platform_message_box(nullptr, display_text(GetLangText(UT_PROGRAM_RUNS)).c_str(),
                           GetLangText(UT_INFORMATION), MB_OK | MB_ICONINFORMATION);
      return 1;
    }
    owl::TModule module((program_folder + "/LIB/Z-UPDATE").c_str());
    ExecuteUpdateDlg(&module);
    return 0;
  });
  CloseLogFile();
  return rc < 0 ? 1 : rc;
}
