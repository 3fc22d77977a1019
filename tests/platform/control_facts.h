// What a window test checks of a dialog's controls whatever its language:
// each labelled control's text and whether the text fits its place; and the
// toolkit's assertions, which a window test counts as failures.
#pragma once
#include <string>
#include <vector>
#include "platform/window.h"

struct ControlFacts {
  int id = 0;
  std::string kind;   // "static", "button", "check", "radio", "box"
  std::string label;  // UTF-8, mnemonic marks removed
  int text_width = 0, text_height = 0;  // what the label needs (its longest line, all lines)
  int width = 0, height = 0;            // what the control was given
  bool cut() const;
};

// The labelled controls below the window, in the order the template made them.
std::vector<ControlFacts> labelled_controls(const owl::TWindow& w);

// From now on every assertion of the toolkit is collected instead of shown.
void collect_toolkit_assertions();
// The assertions collected so far ("file:line: condition: message"), then forgotten.
std::vector<std::string> take_toolkit_assertions();
