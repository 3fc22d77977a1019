// Score sheet files: one score table (a rubber, or the boards of a match)
// as tagged text lines; the writer, the reader, the one-line summary and the
// status update. Sheets come from other users, so the reader checks every
// value and refuses a sheet with any fault.
#pragma once
#include <cstdio>
#include "core/types.h"

enum ScoreSheetFolder { SHEETS_LOCAL = 0, SHEETS_EXPORTED = 1, SHEETS_IMPORTED = 2 };

struct ScoreFileInfo {
  int kind;
  // Rubber
  int row_count;
  byte finished;
  byte game_won_ns;
  byte game_won_ew;
  int earlier_ns;
  int earlier_ew;
  int current_ns;
  int current_ew;
  // IMP and MP
  int status;
  int boards_first;
  int boards_second;
  int sum_first;
  int sum_second;
  char pi_text[80];
  char po_text[80];
};

// Path of a sheet in the folder of the kind (created when missing); ".zss" is
// added to a name without an extension. Answers the length before ".zss".
int make_score_sheet_path(char* out, int kind, const char* name);

// Writes the current score table to an open file.
void write_score_sheet(FILE* file);
// Writes the current score table to the path through a temporary file.
bool save_score_sheet(const char* path);
// Reads a sheet into the current table (mode 2: into the second table; mode
// 1 also applies its convention lines). False and empty tables on any fault.
bool retrieve_scoretab(FILE* file, const char* path, bool apply_deal_source, int mode);
bool scorefile_info(const char* path, ScoreFileInfo* info);
void fill_scorefile_info(ScoreFileInfo* info);
char* format_scorefile_info(char* out, int size, const ScoreFileInfo* info);
// Sets the status letter of the sheet's "MS" line; the file is rewritten only
// when the letter changes.
void update_scorefile(const char* path, int status);
void copy_score_sheet_as_local(FILE* in, FILE* out);
