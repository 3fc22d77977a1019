// What the configuration calls of the deal filter.
#pragma once

// Loads and activates the filter file of that name; 0 when it cannot be opened.
int load_deal_filter(const char* name);
// Disables and clears the active filter.
void reset_deal_filter();
// Appends "key = ZCURRENT\n" when a filter is active (out holds size bytes).
void save_current_filter(const char* key, char* out, int size);
