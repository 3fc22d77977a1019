// z-net: started hidden by the bridge program with "-s <instance>" and,
// when needed, "-a <address>" and "-p <port>".
#include <string>

#include "netmodule/link_service.h"
#include "netmodule/module_log.h"
#include "netmodule/module_options.h"
#include "netmodule/module_window.h"
#include "platform/application.h"
#include "platform/system.h"

namespace {

class TModuleApp : public owl::TApplication {
 public:
  TModuleApp() : owl::TApplication("z-net") { SetCmdShow(SW_HIDE); }
  void InitMainWindow() override {
    TModuleWindow* window = new TModuleWindow;
    SetMainWindow(window);
    if (!window->Create()) return;
    log_status("Zentor Bridge 17 - Networking module");
    if (has_local_address()) log_status("Local TCP/IP addr : %s", get_local_address());
    log_status("Local TCP/IP port %u", (unsigned)get_tcp_port());
    // The service is up before the loop runs: the bridge program connects
    // as soon as it finds it.
    dde_server_start();
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string line;
  for (int k = 1; k < argc; k++) line += std::string(k > 1 ? " " : "") + argv[k];
  parse_command_line(line.c_str());
  TModuleApp app;
  return app.Run(1, argv) == 0 ? 0 : -1;
}
