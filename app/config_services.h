// What the configuration files call in the application shell.
#pragma once

int set_bidhelpitem(int item, const char* document, const char* menu_text);
int set_product_info(const char* document, const char* menu_text);
void set_logo_name(const char* name);
void set_skip_init_playing_strength(int value);
// Platform family that screen.bidhelpitem lines test: true on the NT family.
bool is_nt_platform();
