// What the game core reads of the start-up options.
#pragma once

// Call-text flags of the options l and s; bit 1 (value 2): a computer seat
// adds a call given as text without interpreting it.
int get_call_text_flags();
