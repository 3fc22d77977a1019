// The printing flag (set while a print document is open, so that the
// drawing code draws for the printer) and the printer operations that the
// deal sheet and the text windows print through.
#pragma once
#include "platform/printer.h"

bool is_printing();
void set_printing_flag();
void clear_printing_flag();

// The print dialog; false when the user cancels.
bool choose_printer(owl::TWindow* owner, owl::TPrintDialogData* data);
// The chosen printer's device context (the caller deletes it).
owl::TPrintDC* create_printer_dc(const owl::TPrintDialogData& data);
// Page size in device units: two thirds of the page, then the PAGEZOOM
// percentage from the environment.
owl::TSize get_printer_page_size(owl::TDC& dc);
// Scales a page size by the PAGEZOOM percentage (1..1000) when it is set.
void apply_page_zoom(int* cx, int* cy);
// The top margin of every printout: 8 % of the logical page, also before
// the first deal sheet.
int get_print_top_margin();
// Starts the document "zbridge" and its first page; sets the printing flag.
// Not above 0 when the document or its page could not be begun.
int start_print_document(owl::TPrintDC& dc);
// Maps the logical page of the deal sheets isotropically onto the page size.
void set_print_mapping(owl::TDC& dc, int cx, int cy);
// From y 1021 on: a new page, the mapping again, y at the top margin.
const int PRINT_PAGE_LIMIT = 1021;
void print_page_break(owl::TPrintDC& dc, int* y, const owl::TSize& page);
// Ends the page and the document; clears the printing flag.
int end_print_document(owl::TPrintDC& dc);
