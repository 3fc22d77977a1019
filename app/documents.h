// Opening documents: text files in the configured editor (or the desktop's
// default program), manuals by the desktop's file associations (xdg-open).
// Every program is started with an argument vector, never through a shell.
#pragma once
#include <string>
#include <vector>

// Shows a text file.
void open_text_file(const char* path);
// Opens a manual by name, with or without extension (".key": a help topic);
// a manual without a document of its own shows the help topic of its name.
void open_manual_document(const char* name);

// The argument vectors the openers start (tests read them): the text
// editor's for a file, and the document program's for a manual's full path.
// An empty vector means the desktop's default program.
std::vector<std::string> text_editor_command(const char* editor_setting, const std::string& full_path);
std::vector<std::string> doc_editor_command(const char* editor_setting, const std::string& full_path);
// The manual's path below the help folder and its kind ('D' doc, 'P' pdf,
// 'H' htm, 'K' help topic, 0 none found), as the opener chooses them.
std::string find_manual_document(const char* name, char* kind);

// How programs are started; tests replace it. Answers true when started.
typedef bool (*ProgramStarter)(const std::vector<std::string>& argv);
void set_program_starter(ProgramStarter starter);
bool start_program(const std::vector<std::string>& argv);
