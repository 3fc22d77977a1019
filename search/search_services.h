// What the game core calls of the card-play search.
#pragma once

// Releases the position tables after an analysis series (0: keep nothing).
void close_position_tables(int keep);
// Blanks of the search's trace depth (at most 40), the prefix of hand diagrams.
const char* get_trace_indent();
