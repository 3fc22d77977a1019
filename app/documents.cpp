/*
 * Turns a file or manual name into a program start. The configured editor comes first for text
 * files and doc manuals; without one, or when it does not start, the full path goes to xdg-open,
 * while manuals lacking a document go to the help topics. The openers log each argument vector and
 * then start it through the replaceable starter.
 */
#include "app/documents.h"

#include <cctype>
#include <cstring>
#include <sstream>

#include "core/fileutil.h"
#include "core/help.h"
#include "core/letters.h"
#include "core/log.h"
#include "files/config_record.h"
#include "platform/system.h"

namespace {

bool start_with_platform(const std::vector<std::string>& argv) { return run_program(argv) != 0; }
ProgramStarter starter = start_with_platform;

// The setting's words (an editor with its own options), no shell syntax.
std::vector<std::string> split_document_words(const char* setting) {
  // Whitespace alone separates the words and quotes have no meaning: the setting ed -x gives two
  // arguments.
  std::vector<std::string> words;
  std::istringstream in(setting ? setting : "");
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

std::string full_path_of(const char* path) {
  char full[PATH_MAX_LEN];
  return resolve_path(full, path);
}

void log_command(const std::vector<std::string>& argv) {
  std::string line;
  for (const std::string& a : argv) line += (line.empty() ? "" : " ") + a;
  log_message(LOG_DEBUG, "- run: %s\n", line.c_str());
}

bool run_logged(const std::vector<std::string>& argv) {
  log_command(argv);
  return start_program(argv);
}

// The desktop's program for the file.
bool open_by_association(const std::string& path) { return run_logged({"xdg-open", path}); }

bool has_extension(const std::string& name, const char* ext) {
  size_t n = strlen(ext);
  // For "a.pdf" and "pdf" the dot is sought at index 5 - 3 - 1 = 1. The length test keeps a name
  // no longer than the extension from wrapping that unsigned index.
  if (name.size() <= n || name[name.size() - n - 1] != '.') return false;
  // Only the name is lowered, so ext must be given in lower case.
  for (size_t i = 0; i < n; i++)
    if (tolower((unsigned char)name[name.size() - n + i]) != ext[i]) return false;
  return true;
}

}  // namespace

void set_program_starter(ProgramStarter s) { starter = s ? s : start_with_platform; }
bool start_program(const std::vector<std::string>& argv) { return starter(argv); }

std::vector<std::string> text_editor_command(const char* setting, const std::string& full_path) {
  // "N" and "D" (the system's editor and the association) are the desktop's choice here.
  if (!setting || !setting[0] || !strcmp(setting, "N") || !strcmp(setting, "D")) return {};
  std::vector<std::string> argv = split_document_words(setting);
  // The path is added as one argument after the split, so blanks in it do not divide it.
  argv.push_back(full_path);
  return argv;
}

std::vector<std::string> doc_editor_command(const char* setting, const std::string& full_path) {
  if (!setting || !setting[0] || !strcmp(setting, "W") || !strcmp(setting, "D")) return {};
  std::vector<std::string> argv = split_document_words(setting);
  argv.push_back(full_path);
  return argv;
}

void open_text_file(const char* path) {
  std::string full = full_path_of(path);
  std::vector<std::string> argv = text_editor_command(get_editor_txt(), full);
  if (!argv.empty() && run_logged(argv)) return;
  open_by_association(full);
}

std::string find_manual_document(const char* name, char* kind) {
  std::string n = name;
  *kind = 0;
  if (has_extension(n, "key")) {
    *kind = 'K';
    // "rules.key" gives "rules": the four characters cut are the dot and the extension.
    return n.substr(0, n.size() - 4);
  }
  if (has_extension(n, "htm")) *kind = 'H';
  if (has_extension(n, "pdf")) *kind = 'P';
  if (has_extension(n, "doc")) *kind = 'D';
  std::string path = std::string(get_help_dir()) + "/" + get_language_folder(get_language()) + "/" + n;
  if (*kind) return path;
  const struct {
    const char* ext;
    char kind;
  } forms[] = {{".doc", 'D'}, {".pdf", 'P'}, {".htm", 'H'}, {".html", 'H'}};
  // The order decides when several forms exist: a .doc wins over a .pdf, and that over a .htm.
  for (const auto& f : forms) {
    if (file_exists((path + f.ext).c_str())) {
      *kind = f.kind;
      return path + f.ext;
    }
  }
  // No form was found: kind stays 0 and the .htm path names no file that was checked, so callers
  // must look at kind.
  return path + ".htm";
}

void open_manual_document(const char* name) {
  char kind;
  std::string path = find_manual_document(name, &kind);
  // A manual without a document of its own is the help topic of its name.
  if (kind == 'K' || kind == 0) {
    // For kind 0 the path carries folders and an added .htm, so the name as given serves as the
    // topic.
    show_help_topic(kind == 'K' ? path.c_str() : name, nullptr);
    return;
  }
  std::string full = full_path_of(path.c_str());
  if (kind == 'D') {
    std::vector<std::string> argv = doc_editor_command(get_editor_doc(), full);
    if (!argv.empty() && run_logged(argv)) return;
  }
  open_by_association(full);
}
