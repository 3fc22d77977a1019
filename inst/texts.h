// The text ids of the setup program and the uninstaller above the shared
// ones (inst/langtext.h), and the calls that make each table current.
#pragma once
#include "inst/langtext.h"

enum : int {
  T_START_PROGRAM = 41, T_TITLE_INST = 42, T_TITLE_UPD = 43, T_ICON_UPDATE_LABEL = 44, X_MISSING = 45
};
enum : int {
  U_PROGRAM_LOCATION = 41, U_ASK_REMOVE = 42, U_ASK_LAST = 43, U_NOT_COMPLETE = 44,
  U_LIST_MISSING = 45, U_KEY_MISSING = 46, U_LOG_TITLE = 47, U_CLOSE = 48, U_REMOVING_ICONS = 49,
  U_REMOVING_FILES = 50, U_LINK_FAILED = 51, U_FOLDER_FAILED = 52, U_FILES_FAILED = 53,
  U_CLEANUP = 54, U_CLEANUP_FILES = 55, U_FINISHED = 56, U_DIR_OUTSIDE = 57, U_MISSING = 58
};

void use_setup_texts();
void use_uninst_texts();
const lang_text_row* setup_text_rows(int* count);
const lang_text_row* uninst_text_rows(int* count);
