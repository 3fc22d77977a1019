// The documentation items that the configuration adds to the help menu:
// slots 1 to 9 from "bidhelpitem" lines, slot 10 the product information;
// and the other shell settings the configuration sets (its keys reach the
// setters through app_config_hooks).
#pragma once
#include <string>

// Slot 1..9 (0 for another item); slot 10 (always 1).
int set_bidhelpitem(int item, const char* document, const char* menu_text);
int set_product_info(const char* document, const char* menu_text);
void set_logo_name(const char* name);
void set_skip_init_playing_strength(int value);
// The configuration's platform test: this program stands for the NT family.
bool is_nt_platform();
// True when the index is 1..9 and the slot holds a document and a menu text.
bool get_bidhelpitem(int index, std::string* document, std::string* menu_text);
// True when slot 10 holds a document.
bool get_product_info(std::string* document, std::string* menu_text);
// The logo named by the configuration and the first-run step's setting.
const char* get_logo_name();
int get_skip_init_playing_strength();
// Empties the table (tests).
void reset_document_table();
