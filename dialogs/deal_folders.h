// The deal-folder kinds of the deal-file chooser: their default folders and
// patterns, the folder and pattern last used in a chooser of each kind and
// the list line last chosen (kept while the program runs).
#pragma once
#include <string>
#include <vector>

enum DealFolderKind { DEAL_FOLDER_ANY = 0, DEAL_FOLDER_OWN = 1, DEAL_FOLDER_IMPORTED = 2,
                      DEAL_FOLDER_TEAM = 3, DEAL_FOLDER_PAIR = 4, DEAL_FOLDER_KINDS = 5 };
const int DEAL_PATTERN_SIZE = 32;
const int DEAL_FOLDER_SIZE = 128;

// The remembered pattern and folder of the kind, else its defaults (each
// falls back on its own). A kind above 4 leaves both unchanged.
void get_deal_folder(int kind, char* pattern, char* folder);
// Remembers pattern and folder for the kind (kinds above 4 are not kept).
void set_deal_folder(int kind, const char* pattern, const char* folder);
// The list line chosen last in a chooser of kinds 1, 3 and 4 (0 before).
bool remembers_list_position(int kind);
int get_deal_list_position(int kind);
void set_deal_list_position(int kind, int index);
// The parts of a pattern separated by ';', in order, duplicates kept, empty
// parts left out.
std::vector<std::string> split_deal_pattern(const char* pattern);
// Back to the start state (tests).
void reset_deal_folders();
