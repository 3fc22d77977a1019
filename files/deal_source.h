// What the game core calls of the deal sources (generator, files, entries).
#pragma once

// Re-deals the current deal from the card table (keep 0/1).
void restart_deal(int keep);
// A prepared play-start position is stored for the deal.
bool has_play_start();
// Taking back is allowed at this point of a prepared play start.
bool is_undo_allowed_by_play_start();
// The current deal counts as entered by the user.
void set_deal_source_user();
// When the deal made all four seats Computer: gives back the lent kinds, the
// configured kinds and the show-all setting, and clears the mark.
void give_back_temporary_kinds();
// The lesson instructions start again from the beginning.
void reset_instruct_position();
// The current deal source (0 generator, 1 deal file, 2 score table, 3 entered,
// 4 start-parameter file); writes its reference text when reference is set.
int get_deal_source(char* reference);
// Makes the reference the next deal source.
void set_default_next_deal(const char* reference, int advance, int start);
// Makes a deal file the deal source (kind 1 own file .. 5).
int set_deal_bdl(const char* path, int number, int kind);
void set_prev_deal_ref(const char* reference);
const char* get_prev_deal_ref();
void save_prev_deal_ref(bool force);

// The generator's store of the next start: series and number, and the last
// deal number and file per deal-file category (a getter answers false when
// the category holds no file).
void set_deal_number(int series, int number);
void get_deal_number(int* series, int* number);
void set_deal_pair(int number, const char* file);
void set_deal_team(int number, const char* file);
void set_deal_score_ref(int number, const char* file);
void set_deal_own(int number, const char* file);
void set_deal_imported(int number, const char* file);
bool get_deal_pair(int* number, const char** file);
bool get_deal_team(int* number, const char** file);
bool get_deal_score_ref(int* number, const char** file);
bool get_deal_own(int* number, const char** file);
bool get_deal_imported(int* number, const char** file);
void set_deal_file_store_nr(int n);
int get_deal_file_store_nr();
void set_number_step(int step);
int get_number_step();
