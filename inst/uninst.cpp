// z-uninst: removes an installation from its uninstall list.
//   z-uninst              the list "UNINST.CFG" in the current folder
//   z-uninst -D FOLDER    the list in that installation folder
//   z-uninst LIST         the list at that path (asks only the last question)
// The program runs in place (a running program's file can be deleted here),
// so there is no copy of it elsewhere.
#include <unistd.h>

#include <cstring>
#include <string>

#include "inst/remove.h"
#include "inst/texts.h"
#include "inst/uninst_dialog.h"
#include "inst/uninst_list.h"
#include "platform/dialog_program.h"
#include "platform/system.h"
#include "core/fileutil.h"

namespace {

int stop(int text, const std::string& a, const std::string& b) {
  std::string message;
  append_format(&message, GetLangText(text), a.c_str(), b.c_str());
  platform_message_box(nullptr, message.c_str(), GetLangText(E_ERROR), MB_OK | MB_ICONERROR);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string program_folder = owl::get_program_folder();
  bool first_phase = true;
  std::string list_path = UNINST_LIST_NAME;
  if (argc > 1 && strncasecmp(argv[1], "-D", 2) == 0) {
    const char* folder = argv[1][2] ? argv[1] + 3 : (argc > 2 ? argv[2] : "");
    if (*folder && chdir(folder) != 0) folder = "";
  } else if (argc > 1) {
    first_phase = false;
    list_path = argv[1];
  }
  use_uninst_texts();
  int rc = owl::run_dialog_program("z-uninst", [&] {
    uninst_list list;
    if (!read_uninst_list(list_path.c_str(), &list)) return stop(U_LIST_MISSING, list_path, "");
    set_text_code_page(get_inst_language() == 5 ? 1250 : 1252);
    set_text_names(list.prog.c_str(), "./");
    std::string name;
    expand_installdir(&list);
    int fault = check_uninst_list(list, &name);
    if (fault) return stop(fault, name, list_path);
    open_protocol(list.uninstexe);
    std::string title = std::string(GetLangText(T_UNINSTALL)) + " - " + list.prog;
    TUninstallWindow window(title.c_str());
    window.Create();
    window.Show(SW_SHOWMAXIMIZED);
    owl::TModule module((program_folder + "/LIB/Z-UNINST").c_str());
    {
      TUninstallDialog dialog(&window, &module, &list, first_phase);
      dialog.Execute();
    }
    window.Destroy();
    close_protocol();
    return 0;
  });
  return rc < 0 ? 255 : rc;
}
