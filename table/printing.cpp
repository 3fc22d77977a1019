/*
 * Keeps one flag, initially false, shared by the whole program.
 */
#include "table/printing.h"

static bool printing_flag = false;

bool is_printing() { return printing_flag; }
void set_printing_flag() { printing_flag = true; }
void clear_printing_flag() { printing_flag = false; }
