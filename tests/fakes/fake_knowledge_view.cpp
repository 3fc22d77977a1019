// Stand-in for the bidding engine's knowledge records.
#include "bidding/knowledge_view.h"

namespace {
mirr_know g_know[4][4];
}  // namespace

const mirr_know* get_mirr_know(int viewpoint, int player) { return &g_know[viewpoint & 3][player & 3]; }
const mirr_know* get_simul_knowledge(int) { return nullptr; }
