// The named colour table of the drawing kit.
#pragma once
#include "platform/winapi.h"

// Palette-relative colour of entry 0..74 (0x02bbggrr); 0 for other indexes.
COLORREF get_named_color(int index);
