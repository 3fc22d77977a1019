// Writers of the configuration files: configuration state and user
// configurations, preferences, match control, closed room, exchange identity
// and single lines of the base configuration. Every file is written whole to
// a temporary file and renamed over the old one.
#pragma once
#include <cstdio>
#include <string>

// Modes 0 (write B-AUTO or the given file, then snapshot), 1 (snapshot), 2
// (compare: answers 1 when changed), 8 (closed-room file), 9 (write B-AUTO,
// free the snapshot), 10 (free the snapshot).
int save_config_file(FILE* file, const char* description, int mode);
bool is_config_changed();
// A user configuration by name (as mode 0 with a file, but written through a
// temporary file and a rename); false when it could not be written.
bool save_user_config_file(const char* name, const char* description);
// The configuration text as mode 0 writes it (tests and the dialogs).
std::string build_config_text(const char* description, bool with_header, bool to_auto);
// Writes B-PREFER.CFB when its text differs from the file; answers false when
// it could not be written.
bool save_preferences();
std::string build_preferences_text();
// Match control file with the save-state letter ('0', 'D', 'F', 'C'); 1 when
// written or not due.
int save_match_state(char letter);
// The conventions text (with the strength lines when asked) for score sheets
// and network clients; out holds size bytes.
void build_conv_config_text(char* out, int size, bool with_strength);
// Configuration of the closed room; true when written or not due.
bool save_closed_room_config();
bool store_init_language(int language);
bool store_init_bidrule_suffix(const char* suffix);
// Stores the first run's lines in the base configuration; unless
// keep_user_files (a repeated first run), the automatic and preference files
// go.
int store_init_config(bool keep_user_files);
int save_exchange_identity();
void write_engine_config_lines(std::string* out, bool all);
void write_network_config_lines(std::string* out, bool phone);
// Writes text to a program path through a temporary file and a rename.
bool write_config_text(const char* path, const std::string& text);
