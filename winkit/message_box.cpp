// Message boxes, required files and the language library.
#include "winkit/message_box.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "core/fileutil.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "core/tricks.h"
#include "platform/dialog.h"
#include "platform/system.h"

namespace {

owl::TModule* language_module = nullptr;  // open from the first call until freed

const int MESSAGE_TEXT_SIZE = 1000;
const int TEMPLATE_SIZE = 400;
const int CAPTION_TEXT_FIRST = 210;  // kinds 0..4; 215 for the fatal and any other kind
const int FATAL_KIND = 5;
const int TEXT_FILE_MISSING = 77;
const int TEXT_FOLLOW_SUIT = 82;

// One conversion: flags, width, precision, length; '*' and %n are refused.
const char* parse_conversion(const char* p, std::string* conversion, char* conv) {
  const char* start = p++;  // the '%'
  while (*p && strchr("-+ #0'", *p)) p++;
  while (*p >= '0' && *p <= '9') p++;
  if (*p == '.') {
    p++;
    while (*p >= '0' && *p <= '9') p++;
  }
  const char* length = p;
  while (*p && strchr("hlLqjzt", *p)) p++;
  *conv = *p;
  // A template that ends inside a conversion gives null, and the caller then gives up. A '*' comes
  // back as the conversion letter, which no branch of format_checked accepts.
  if (!*p) return nullptr;
  // The length modifiers are dropped: every argument is passed at full width.
  conversion->assign(start, length - start);
  return p + 1;
}

}  // namespace

// A null template gives an empty text and counts as success; with size 0 nothing is written, not
// even the terminator.
bool format_checked(char* out, size_t size, const char* tmpl, const MsgArg* args, int count) {
  if (size == 0) return false;
  out[0] = 0;
  if (!tmpl) return true;
  std::string result;
  int next = 0;
  bool ok = true;
  for (const char* p = tmpl; ok && *p;) {  // p is null after a bad conversion
    if (*p != '%') {
      result += *p++;
      continue;
    }
    if (p[1] == '%') {
      result += '%';
      p += 2;
      continue;
    }
    std::string conversion;
    char conv = 0;
    const char* after = parse_conversion(p, &conversion, &conv);
    // Arguments are taken strictly in order. Unused MsgArg entries have kind NONE, match no branch
    // and so fail like missing ones, while surplus arguments are ignored.
    const MsgArg* a = next < count ? &args[next] : nullptr;
    // One conversion yields at most 511 characters; snprintf cuts the rest.
    char piece[512];
    if (!after || !a) {
      ok = false;
    } else if (strchr("diouxXc", conv) && a->kind == MsgArg::INT) {
      // The value is held as long long, so the length is put back as ll: "%5ld" was cut to "%5"
      // and now becomes "%5lld". %c takes a plain int instead.
      conversion += (conv == 'c') ? "c" : std::string("ll") + conv;
      if (conv == 'c')
        snprintf(piece, sizeof piece, conversion.c_str(), (int)a->i);
      else
        snprintf(piece, sizeof piece, conversion.c_str(), a->i);
      result += piece;
    } else if (strchr("eEfFgG", conv) && (a->kind == MsgArg::DBL || a->kind == MsgArg::INT)) {
      // An integer may fill a floating conversion, but a floating value does not fit %d.
      conversion += conv;
      snprintf(piece, sizeof piece, conversion.c_str(), a->kind == MsgArg::DBL ? a->d : (double)a->i);
      result += piece;
    } else if (conv == 's' && a->kind == MsgArg::STR) {
      conversion += 's';
      snprintf(piece, sizeof piece, conversion.c_str(), a->s ? a->s : "(null)");
      result += piece;
    } else {
      ok = false;
    }
    next++;
    p = after;
  }
  // After a misfit the half-built result is dropped and the raw template goes out, cut to size if
  // needed.
  snprintf(out, size, "%s", ok ? result.c_str() : tmpl);
  return ok;
}

// A text_id other than 0 picks the template by that id and format is ignored; a caption given by
// the caller replaces the one for the kind.
int show_message_box(owl::TWindow* parent, int kind, UINT type, int text_id, const char* format,
                     const char* caption, MsgArg a1, MsgArg a2, MsgArg a3, MsgArg a4) {
  char caption_text[MESSAGE_TEXT_SIZE];
  char tmpl[TEMPLATE_SIZE + 1];
  char message[MESSAGE_TEXT_SIZE];
  if (caption) {
    snprintf(caption_text, sizeof caption_text, "%s", caption);
  } else {
    int n = kind >= 0 && kind < FATAL_KIND ? CAPTION_TEXT_FIRST + kind : CAPTION_TEXT_FIRST + FATAL_KIND;
    snprintf(caption_text, sizeof caption_text, "%s", get_fixed_text(n));
  }
  if (text_id != 0)
    copy_text_by_id(text_id, tmpl, TEMPLATE_SIZE);
  else
    snprintf(tmpl, sizeof tmpl, "%s", format ? format : "");
  const MsgArg args[4] = {a1, a2, a3, a4};
  // A misfit is only logged; the box still appears, with the raw template.
  if (!format_checked(message, sizeof message, tmpl, args, 4))
    log_message(LOG_SYSERR, "- message text %d does not fit its arguments: %s\n", text_id, tmpl);
  int answer = platform_message_box(parent, message, caption_text, type);
  // The box comes first, so the message is shown before the program ends.
  if (kind == FATAL_KIND) {
    log_message(LOG_SYSERR, "fatal error: %s - stop\n", message);
    exit_program(8);
  }
  return answer;
}

void CheckAndReport(const char* path) {
  if (file_exists(path) || is_directory(path)) return;
  char message[MESSAGE_TEXT_SIZE];
  // get_language_module calls this before it sets language_module, so on a first opening a missing
  // library is reported with the built-in English text.
  if (language_module) {
    char tmpl[TEMPLATE_SIZE + 1];
    copy_text_by_id(TEXT_FILE_MISSING, tmpl, TEMPLATE_SIZE);
    MsgArg arg(path);
    format_checked(message, sizeof message, tmpl, &arg, 1);
  } else {
    snprintf(message, sizeof message, "File missing: %s", path);
  }
  platform_message_box(nullptr, message, get_fixed_text(CAPTION_TEXT_FIRST + FATAL_KIND), MB_OK);
  log_message(LOG_SYSERR, "fatal error: %s - stop\n", message);
  exit_program(8);
}

void report_must_follow_suit(owl::TWindow* parent) {
  show_message_box(parent, 0, MB_OK, TEXT_FOLLOW_SUIT, nullptr, nullptr,
                   get_strain_name(get_lead_suit()));
}

// out needs room for "LIB/", the folder name and the terminator: the 32 bytes that
// get_language_module passes hold a name of up to 27 characters. An index outside 0 to 5 gives
// "LIB/?".
char* make_language_dll_name(char* out, int language) {
  const char* folder = language >= 0 && language <= 5 ? get_language_folder(language) : "?";
  sprintf(out, "LIB/%s", folder);
  return out;
}

owl::TModule* get_language_module() {
  if (language_module) return language_module;
  char path_text[32];
  // The result is copied into a string, because path_text is used again for the English name.
  std::string path = make_language_dll_name(path_text, get_language());
  // The English library holds every template; a language without a library
  // of its own shows the English templates with its own texts.
  std::string english = make_language_dll_name(path_text, 0);
  if (!is_directory(path.c_str()) && !file_exists(path.c_str()) && is_directory(english.c_str())) {
    log_message(LOG_DEBUG, "-- no language library %s, taking %s\n", path.c_str(), english.c_str());
    path = english;
  }
  log_message(LOG_DEBUG, "-- CheckAndReport (%s)\n", path.c_str());
  CheckAndReport(path.c_str());
  log_message(LOG_DEBUG, "-- before opening dll (%s)\n", path.c_str());
  char full[PATH_MAX_LEN];
  resolve_path(full, path.c_str());
  language_module = new owl::TModule(full, true);
  log_message(LOG_DEBUG, "-- after opening dll\n");
  // A module that failed to load is kept and returned all the same, so a null check does not
  // reveal the failure, and later calls do not try again.
  if (!language_module->IsLoaded())
    log_message(LOG_SYSERR, "- Language dll %s not loaded\n", path.c_str());
  return language_module;
}

bool is_language_module_open() { return language_module != nullptr; }

// Pointers from get_language_module are dead after this; the next call there opens the library of
// the language then set.
void free_language_module() {
  delete language_module;
  language_module = nullptr;
}

// Opened at the first call and kept from then on; free_language_module does not touch it.
owl::TModule* get_program_module() {
  static owl::TModule* program_module = nullptr;
  if (program_module) return program_module;
  char full[PATH_MAX_LEN];
  resolve_path(full, "LIB/Z-BRIDGE");
  program_module = new owl::TModule(full, true);
  return program_module;
}
