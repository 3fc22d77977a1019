// The documentation items that the configuration adds to the help menu:
// slots 1 to 9 from "bidhelpitem" lines, slot 10 the product information.
// (The setters are declared in config_services.h.)
#pragma once
#include <string>

// True when the index is 1..9 and the slot holds a document and a menu text.
bool get_bidhelpitem(int index, std::string* document, std::string* menu_text);
// True when slot 10 holds a document.
bool get_product_info(std::string* document, std::string* menu_text);
// The logo named by the configuration and the first-run step's setting.
const char* get_logo_name();
int get_skip_init_playing_strength();
// Empties the table (tests).
void reset_document_table();
