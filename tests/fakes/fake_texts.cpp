// Simple texts for tests of the window code: the message-box captions in
// English, a few numbered texts, and dialog texts of dialog 120.
#include <cstdio>
#include <cstring>
#include "core/texts.h"

namespace {
const char* const CAPTIONS[] = {"Info", "Action", "Question", "Warning", "Error", "Breakdown"};

struct NumberedText {
  int id;
  const char* text;
};
const NumberedText TEXTS[] = {
    {1, "Z Bridge"},
    {77, "cannot open the file %s"},
    {82, "You must follow suit: %s"},
    {90, "Deal %d of %d"},
    {91, "Bad format %d %s %q"},
    {92, "Name %s"},
};

// The items form a linked list within the array, each pointing to its successor; the null pointer
// ends it.
DialogTextItem dialog_120[] = {
    {0, "Translated caption", &dialog_120[1]},
    {1203, "Choice X", &dialog_120[2]},
    {401, "Edited", nullptr},
};

char text_buffer[256];
}  // namespace

// Numbers 210 to 215 map to the captions, so 213 gives "Warning". Other numbers share one static
// buffer, which the next such call overwrites.
const char* get_fixed_text(int n) {
  if (n >= 210 && n <= 215) return CAPTIONS[n - 210];
  static char buf[32];
  snprintf(buf, sizeof buf, "fixed %d", n);
  return buf;
}

// The length does not count the terminator, so the buffer needs length + 1 bytes; longer text is
// cut.
char* copy_text_by_id(int n, char* buffer, int length) {
  for (const NumberedText& t : TEXTS) {
    if (t.id == n) {
      snprintf(buffer, length + 1, "%s", t.text);
      return buffer;
    }
  }
  snprintf(buffer, length + 1, "text %d", n);
  return buffer;
}

// Passing 255 lets text and terminator fill the 256 bytes exactly. A later call overwrites the
// text.
const char* get_text_by_id(int n) { return copy_text_by_id(n, text_buffer, sizeof text_buffer - 1); }

DialogTextItem* get_dialog_texts(int dialog_id) { return dialog_id == 120 ? dialog_120 : nullptr; }
