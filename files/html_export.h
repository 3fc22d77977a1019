// The HTML export of a deal: a page with the deal's name, dealer and
// vulnerability, the four hands (pictures of the hand windows or text
// tables) and, as chosen, the bidding, the play with the result and the
// remarks. The deal is the one on the table or a stored deal record; both
// fill the same source, so the same deal gives the same page. Every text of
// the deal is written with & < > " escaped.
#pragma once
#include <cstddef>
#include "core/auction.h"
#include "core/deal_record.h"
#include "core/tricks.h"

// Hand styles and parts of the page.
enum HtmlHandStyle { HTML_PICTURES = 0, HTML_SYMBOLS = 1, HTML_LETTERS = 2 };
enum HtmlParts { HTML_BIDDING = 1, HTML_PLAY = 2, HTML_REMARKS = 4 };

// Everything the page shows of one deal.
struct HtmlDeal {
  char title[128];
  int dealer;
  int vulnerability;        // 0..3; another value: not given (nobody vulnerable)
  int owner[52];            // the seat holding each card when dealt; 255 none
  int call_count;
  int calls[DEAL_CALLS_MAX];
  bool alerted[DEAL_CALLS_MAX];
  ContractResult contract;  // declarer 255: no contract; tricks of the declaring side
  int score;                // from the declarer's point of view
  TrickRecord tricks[13];   // leader 255: not begun
  const char* remarks[6];   // by remark phase; null none
};

// The deal on the table: the card table, auction, tricks, score and the
// work remark list.
void fill_html_deal_from_game(HtmlDeal* deal);
// A stored deal record (its remark list when it has one). The tricks of the
// recorded play follow the contract; a trick not complete keeps its given
// cards without a winner. Without a given result the tricks of the recorded
// play count; without a given score the score is 0.
void fill_html_deal_from_record(HtmlDeal* deal, const full_deal* record);

// Writes the page; 0 when it cannot be created (nothing written), else 1
// (closed well) or -1 (a write failed). The pictures of style 0 come from
// the picture writer (the hand windows showing the deal).
int write_html_deal(const char* path, const HtmlDeal* deal, int style, int parts);
// The page of the deal on the table.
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
