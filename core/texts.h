// Texts by number: the built-in table (0..216, six languages), the text file
// of the user's language (1..570) and the Polish dialog texts.
#pragma once
#include <cstddef>

const int FIXED_TEXT_COUNT = 217;
const int TEXT_FILE_COUNT = 570;
const int DIALOG_TEXT_IDS = 150;

struct DialogTextItem {
  int item_id;
  const char* text;
  DialogTextItem* next;
};

const char* get_fixed_text(int n);
const char* get_fixed_text_label(int n);
const char* get_fixed_text_padded(int n, int width);
const char* get_fixed_text_upper(int n);
const char* get_text_by_id(int n);
char* copy_text_by_id(int n, char* buffer, int length);
char* format_text_with_name(char* buffer, int n, const char* name);
const char* strip_first_ampersand(const char* text);
const char* strip_ampersands(const char* text);
const char* append_ellipsis(const char* text);
DialogTextItem* get_dialog_texts(int dialog_id);
char* make_text_file_path(char* buffer, int language);
int load_text_files();
