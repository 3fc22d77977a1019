// What the table view calls of the folders above it, for the tests of the
// folders below them (weak: tests that link the real ones get those).
#include "game/deal_source.h"
#include "winkit/message_box.h"

__attribute__((weak)) owl::TModule* get_language_module() { return nullptr; }
__attribute__((weak)) int get_deal_source(char*, int) { return DSRC_GENERATOR; }
