// The printing flag: set while a print document is open, so that the drawing
// code draws for the printer.
#pragma once

bool is_printing();
void set_printing_flag();
void clear_printing_flag();
