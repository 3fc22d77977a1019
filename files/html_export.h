// The HTML export of the current deal: a page with the deal's name, dealer
// and vulnerability, the four hands (pictures of the hand windows or text
// tables) and, as chosen, the bidding, the play with the result and the
// remarks. Every text of the deal is written with & < > " escaped.
#pragma once
#include <cstddef>

// Hand styles and parts of the page.
enum HtmlHandStyle { HTML_PICTURES = 0, HTML_SYMBOLS = 1, HTML_LETTERS = 2 };
enum HtmlParts { HTML_BIDDING = 1, HTML_PLAY = 2, HTML_REMARKS = 4 };

// Writes the page; 0 when it cannot be created (nothing written), else 1
// (closed well) or -1 (a write failed).
int write_html_export(const char* path, int style, int parts);
// The markup of a suit symbol (a static buffer): entities, diamonds and
// hearts in a red font.
const char* get_html_suit_symbol(int suit);

// The pictures of style 0 come from the windows: the writer paints the
// seat's hand and writes the GIF file; without one no picture is written.
typedef bool (*HandPictureWriter)(int seat, const char* gif_path);
void set_hand_picture_writer(HandPictureWriter writer);
// The picture file of a seat beside the page: name + '-' + seat letter +
// ".gif"; the page refers to it by the part after the last separator.
char* make_hand_picture_path(char* out, size_t size, const char* page_path, int seat);
// The proposed page name for a deal title: "D-", the title up to its first
// '/', ".htm".
char* make_html_export_name(char* out, size_t size, const char* title);
// Text with & < > " as entities; out holds size bytes (cut on a whole character).
char* escape_html_text(char* out, size_t size, const char* text);
