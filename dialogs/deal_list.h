// What the deal-file reader calls of the deal-file browser's list.
#pragma once

// Adds a line with the text to the list of the open deal-file browser.
void add_dealfile_list_line(const char* text);
// Appends a blank, the seat letter, ':' and the name to the last line.
void append_dealfile_list_player(int seat, const char* name);
// Replaces the last line by the line, a tab and the text.
void append_dealfile_list_text(const char* text);
