// The word and letter tables of the six interface languages (internal to the
// letter functions). Letter strings are looked up by position.
#pragma once

struct LanguageTable {
  // letters by position
  const char* strain_letters;
  const char* rank_letters;
  const char* seat_letters;
  const char* view_letters;
  const char* game_mode_letters;
  const char* scoring_letters;
  const char* player_type_letters;
  const char* match_dialog_letters;
  const char* side_letters;
  const char* file_read_mode_letters;
  char count_letter, attitude_letter, none_letter, honour_letter, lead_letter, partner_letter;
  const char* game_forcing;
  // call words
  const char* pass_word;
  const char* double_word;
  const char* redouble_word;
  const char* pass_cell;
  const char* double_cell;
  const char* redouble_cell;
  const char* doubled;
  const char* redoubled;
  const char* strain_text[8];
  const char* strain_word[8];
  const char* seat_name[4];
  const char* view_name[3];
  const char* game_mode_name[3];
  const char* scoring_name[3];
  const char* event_name[3];
  const char* player_type_name[3];
  const char* contract_type_name[2];
  const char* file_read_mode_name[5];
  const char* cheating_name[7];
  const char* match_state_name[5];
  const char* comparison_name[3];
  const char* usage_public;
  const char* usage_own;
  const char* usage_password;
  const char* vulnerability_name[4];
  const char* month[12];
};

extern const LanguageTable LANGUAGE_TABLES[6];
