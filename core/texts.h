// Texts by number: the built-in table (0..217, six languages), the text file
// of the user's language (1..570) and the Polish dialog texts.
#pragma once
#include <cstddef>

const int FIXED_TEXT_COUNT = 218;
const int TEXT_FILE_COUNT = 570;
const int DIALOG_TEXT_IDS = 150;

struct DialogTextItem {
  int item_id;
  const char* text;
  DialogTextItem* next;
};

const char* get_fixed_text(int n);
// Built-in text n of a language 0..5 (whatever the interface language).
const char* get_fixed_text_of(int n, int language);
const char* get_fixed_text_label(int n);
const char* get_fixed_text_padded(int n, int width);
const char* get_fixed_text_upper(int n);
const char* get_text_by_id(int n);
char* copy_text_by_id(int n, char* buffer, int length);
// Text n with every "%s" replaced by the name; the buffer holds length bytes.
char* format_text_with_name(char* buffer, int n, const char* name, int length = 256);
const char* strip_first_ampersand(const char* text);
const char* strip_ampersands(const char* text);
const char* append_ellipsis(const char* text);
DialogTextItem* get_dialog_texts(int dialog_id);
char* make_text_file_path(char* buffer, int language);
int load_text_files();

// Texts of the text file are printf formats. A text is taken only when its
// conversions are plain: flags and width, then d i u x X c s, ld or lu; "%%"
// is a percent sign. The conversions are written to out in order as their
// letters ("dsld" for "%d %s %5ld"); false for anything else (%n, '*', ...).
bool get_text_conversions(const char* text, char* out, int size);
// The conversions that the callers of text n pass, as a printf format of
// conversions only ("%d %s"; "" none); null for a number the program does
// not use. At load a text of such a number must have exactly these
// conversions (%i counts as %d), else it is logged and stays missing.
const char* get_catalogued_format(int n);
// Replaces that check (tests): called at load with the text's conversions;
// a text it refuses stays missing. Null: the check above.
typedef bool (*TextFormatCheck)(int n, const char* conversions);
void set_text_format_check(TextFormatCheck check);

// Back to the start state: no text file loaded, no check (tests).
void reset_texts_state();
