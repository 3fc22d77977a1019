// Message boxes, required files and the language library.
#pragma once
#include <cstddef>
#include "platform/winapi.h"

namespace owl {
class TModule;
class TWindow;
}

// One argument of a message text: an integer, a floating value or a text.
struct MsgArg {
  enum Kind { NONE, INT, DBL, STR };
  Kind kind = NONE;
  long long i = 0;
  double d = 0;
  const char* s = nullptr;
  MsgArg() = default;
  MsgArg(int v) : kind(INT), i(v) {}
  MsgArg(unsigned v) : kind(INT), i(v) {}
  MsgArg(long v) : kind(INT), i(v) {}
  MsgArg(unsigned long v) : kind(INT), i((long long)v) {}
  MsgArg(long long v) : kind(INT), i(v) {}
  MsgArg(double v) : kind(DBL), d(v) {}
  MsgArg(const char* v) : kind(STR), s(v) {}
};

// Formats the template with the arguments when every conversion fits the
// argument in its place; otherwise copies the template as it stands and
// answers false. Texts come from files, so a template is never trusted.
bool format_checked(char* out, size_t size, const char* tmpl, const MsgArg* args, int count);

// Kinds: 0 Info, 1 Action, 2 Question, 3 Warning, 4 Error, 5 fatal (ends the
// program with exit code 8 after the box); other kinds take the fatal caption
// but do not end anything.
int show_message_box(owl::TWindow* parent, int kind, UINT type, int text_id,
                     const char* format = nullptr, const char* caption = nullptr,
                     MsgArg a1 = MsgArg(), MsgArg a2 = MsgArg(), MsgArg a3 = MsgArg(),
                     MsgArg a4 = MsgArg());

// Returns when the file (or folder) exists; otherwise tells the user, logs
// and ends the program with exit code 8.
void CheckAndReport(const char* path);
void report_must_follow_suit(owl::TWindow* parent);

// The language library of a language index: the folder "LIB/<language folder>".
char* make_language_dll_name(char* out, int language);
// The language library is opened at the first call and kept until freed.
owl::TModule* get_language_module();
bool is_language_module_open();
void free_language_module();
// The program's own templates: the folder "LIB/Z-BRIDGE".
owl::TModule* get_program_module();
