// Stand-in for the card-play search where a test does not link it.
#include "search/search_services.h"

int fake_close_position_tables_calls = 0;

void close_position_tables(int) { fake_close_position_tables_calls++; }
