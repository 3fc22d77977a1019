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
// Starts the document "zbridge" and its first page; sets the printing flag.
int start_print_document(owl::TPrintDC& dc);
// Maps the logical page of the deal sheets isotropically onto the page size.
void set_print_mapping(owl::TDC& dc, int cx, int cy);
// From y 1021 on: a new page, the mapping again, y at the top margin.
const int PRINT_PAGE_LIMIT = 1021;
void print_page_break(owl::TPrintDC& dc, int* y, const owl::TSize& page);
// Ends the page and the document; clears the printing flag.
int end_print_document(owl::TPrintDC& dc);
