// Screenshots of windows as the X server shows them, saved as PNG files in
// "tests/screenshots" below the build folder.
#pragma once
#include <string>

namespace owl { class TWindow; }

// Waits until the window is drawn, then grabs its frame; the file's path,
// or "" when nothing could be grabbed.
std::string save_screenshot(owl::TWindow* window, const std::string& name);
