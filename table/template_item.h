// Drawn windows that take the place of a control of the parent's template.
#pragma once
#include <string>
#include "platform/window.h"

// Moves the window onto the control of its parent's template that has the
// window's id and hides that control; an empty text (when not null) takes
// the control's label. False when the template has no such control.
bool take_template_item_place(owl::TWindow* window, std::string* text);
