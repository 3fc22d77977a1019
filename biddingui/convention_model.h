// The conventions of one bidding system as the editor shows them: the
// convention definitions (MANUAL/BID-CNV.HLZ: conventions, pages, labels,
// boxes), the conventions section of the system's RCE file, the layout
// scaling of their positions and the writer of the section. Plain C++.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "core/fileutil.h"

const int CONVENTION_PAGES = 20;
const int CONVENTION_TEXT_SIZE = 80;

struct convention_entry {
  char name[CONVENTION_TEXT_SIZE];
  char text[CONVENTION_TEXT_SIZE];
  // ' ' not in this system, 'N' off, 'Y' on, '0' / '1' fixed by the system.
  int state;
  int page;  // 0..19; 20 or more: on no page
  int x, y;
  int is_check;  // 1 check box, 0 radio button
  int group;     // radio group 0..30000, -1 for check boxes
  int control_id;
};

struct convention_page {
  char title[32];  // empty: a free entry
  char name[16];
};

struct page_decoration {
  int kind;  // 0 label, 1 box
  char text[CONVENTION_TEXT_SIZE];
  int page;
  int x, y, x2, y2;
};

// The one system viewed or edited at a time, kept by convention_model.cpp:
// its name and file, chosen by name (the file is the name's system file).
const char* get_editor_system_name();
const char* get_editor_system_path();
void choose_editor_system(const char* name);
// What read_conventions read: the conventions, the pages (0..19, a free entry
// has an empty title), the labels and boxes, and the system file's lines
// before its "Conventions" line, kept byte for byte.
const std::vector<convention_entry>& conventions();
const convention_page& convention_page_at(int index);
const std::vector<page_decoration>& page_decorations();
const std::string& system_header();
// What the editor's pages write: the control that shows a convention, and the
// state the user chose ('Y' or 'N').
void set_convention_control(size_t index, int control_id);
void set_convention_state(size_t index, int state);

// The screen class (0..5) and the dialog font's average character width
// that positions are scaled by; 2 and 9 (no scaling) until set.
void set_convention_layout(int screen_class, int char_width);
int scale_convention_x(int x);
int scale_convention_y(int y);

// A page number (a token beginning with a digit), else the index of the
// declared page of that name, else 20.
int find_page_index(const char* token);
// One '@' line (page, label or box), with its continuation appended.
void parse_definition_line(const char* joined);

// Reads the definition file's lines; the language letter (upper case)
// chooses the continuation lines that are used.
void read_convention_definitions(FILE* file, char language_letter);
// Reads a system file: the header, its '@' lines and the conventions section.
void read_system_conventions(FILE* file);

// Reads the definition file and the chosen system's file
// (a missing one is reported with text 77 and leaves its part empty).
void read_conventions();
// Both files were read to their end, so a rewrite keeps the system whole.
bool conventions_complete();
// The system file as the editor writes it: the header, "Conventions", one
// line per convention that is neither ' ' nor 'N', an empty line.
std::string format_conventions();
// Rewrites the system file through a temporary file; refused (false, logged)
// unless both files were read completely.
bool write_conventions();
// Frees the lists and the header; the page titles stay until the next read.
void free_conventions();
void clear_page_table();

// Whether the entry's button starts a new group on its page: a check box
// after radio buttons, a radio button after a check box or of another
// radio group. last_group follows the page's buttons (-1 at the start).
bool starts_control_group(int* last_group, const convention_entry& entry);

// The estimated width in pixels of a control's text: a button (check box or
// radio button) or a label.
int text_width_estimate(const char* text, bool button);
