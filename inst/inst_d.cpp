// z-inst-d: started by the installer in the installation folder.
#include "inst/setup.h"
#include "inst/setup_dialog.h"
#include "platform/dialog_program.h"

int main() {
  std::string program_folder = owl::get_program_folder();
  int rc = owl::run_dialog_program("z-inst-d", [&] {
    return setup_program([&] {
      owl::TModule module((program_folder + "/LIB/Z-INST-D").c_str());
      TSetupDialog dialog(&module);
      dialog.Execute();
    });
  });
  return rc < 0 ? 1 : rc;
}
