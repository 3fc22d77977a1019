// The main frame's menu, built in code in the user's language. Which items
// appear depends on files in the program folder (the updater, the
// demonstration program, the text document), on the Table Manager screen
// value and on the configured documentation items.
#pragma once

namespace owl { class TMenu; }

// Program files whose presence adds an item (relative to the current folder).
extern const char* const UPDATER_PROGRAM;
extern const char* const DEMO_PROGRAM;

// Popup n (1..9) of the bar, in the order of the bar.
owl::TMenu* build_main_popup(int n);
// The menu bar; the caller (the frame) takes it over.
owl::TMenu* build_main_menu();
