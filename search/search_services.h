// What the game core calls of the card-play search.
#pragma once

// Releases the position tables after an analysis series (0: keep nothing).
// The search's set-up also registers it as a pool release hook.
void close_position_tables(int keep);
