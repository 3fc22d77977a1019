// The program's composition root. Lower folders declare records of functions
// for what they need from above; this file fills each of them at start-up.
// Tests fill the same records with their fakes.
#include "app/wiring.h"

namespace {

// ---------------------------------------------------------------------------
// The engines: what the game core, the bidding, the play and the search ask
// of the folders above them.
// ---------------------------------------------------------------------------
void wire_engines() {
}





// ---------------------------------------------------------------------------
// The windows: what the window kit, the table, the bidding windows, the
// dialogs, the score windows and the network windows ask of the program.
// ---------------------------------------------------------------------------
void wire_windows() {
}

}  // namespace

void wire_program() {
  wire_engines();
  wire_windows();
}
