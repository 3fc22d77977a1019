/*
 * Carries a print job from the printer dialog to the end of the document. start_print_document
 * opens the document and raises a static flag, print_page_break starts a new sheet once the
 * position has reached the limit, and end_print_document closes the job and lowers the flag. While
 * the flag is up, is_printing makes the formatted text choose its separate font kinds for paper.
 */
#include "winkit/printing.h"
#include <cstdlib>
#include "core/log.h"
#include "winkit/cards.h"

static bool printing_flag = false;

bool is_printing() { return printing_flag; }
void set_printing_flag() { printing_flag = true; }
void clear_printing_flag() { printing_flag = false; }

bool choose_printer(owl::TWindow* owner, owl::TPrintDialogData* data) {
  data->copies = 1;
  return owl::run_print_dialog(owner, data);
}

// The caller owns the returned dc and has to delete it.
owl::TPrintDC* create_printer_dc(const owl::TPrintDialogData& data) { return new owl::TPrintDC(data); }

void apply_page_zoom(int* cx, int* cy) {
  const char* zoom = getenv("PAGEZOOM");
  if (!zoom) return;
  // A percentage from 1 to 1000, rounded to the nearest unit: 50 turns 333 into 167.
  long z = strtol(zoom, nullptr, 10);
  if (z > 0 && z <= 1000) {
    *cx = (int)((z * *cx + 50) / 100);
    *cy = (int)((z * *cy + 50) / 100);
  } else {
    log_message(LOG_SYSERR, "PAGEZOOM <%s> ignored\n", zoom);
  }
}

owl::TSize get_printer_page_size(owl::TDC& dc) {
  int cx = dc.GetDeviceCaps(owl::HORZRES), cy = dc.GetDeviceCaps(owl::VERTRES);
  // The program runs as on the NT family: the sheet takes two thirds.
  cx = (int)(cx * 0.6666667f);
  cy = (int)(cy * 0.6666667f);
  apply_page_zoom(&cx, &cy);
  return owl::TSize(cx, cy);
}

int get_print_top_margin() {
  // Eight percent of the page height; the fallback 750 gives 60.
  int height = print_card_layout().page_height;
  return (int)(0.08 * (height > 0 ? height : 750));
}

int start_print_document(owl::TPrintDC& dc) {
  if (dc.StartDoc("zbridge") <= 0) {
    log_message(LOG_SYSERR, "Cannot start the print document\n");
    return -1;
  }
  int r = dc.StartPage();
  printing_flag = true;
  return r;
}

void set_print_mapping(owl::TDC& dc, int cx, int cy) {
  dc.SetMapMode(owl::MM_ISOTROPIC);
  dc.SetViewportExt(cx, cy);
  // Before the card sets are loaded the logical page has its fixed size.
  dc.SetWindowExt(print_card_layout().page_width > 0 ? print_card_layout().page_width : 530,
                  print_card_layout().page_height > 0 ? print_card_layout().page_height : 750);
}

void print_page_break(owl::TPrintDC& dc, int* y, const owl::TSize& page) {
  if (*y < PRINT_PAGE_LIMIT) return;
  dc.EndPage();
  dc.StartPage();
  set_print_mapping(dc, page.cx, page.cy);
  *y = get_print_top_margin();
}

int end_print_document(owl::TPrintDC& dc) {
  dc.EndPage();
  int r = dc.EndDoc();
  // Lowered even when EndDoc fails, so later drawing on the screen does not pick the print font
  // kinds.
  printing_flag = false;
  if (r <= 0) log_message(LOG_SYSERR, "The print document could not be printed\n");
  return r;
}
