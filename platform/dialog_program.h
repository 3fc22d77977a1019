// Programs whose windows are dialogs: the toolkit started without a main
// window, and the Escape key of a dialog turned into a command.
#pragma once
#include <functional>
#include <string>

namespace owl {

class TDialog;

// Starts the toolkit, runs body (which runs its dialogs modally and shows
// its message boxes) and ends the toolkit; returns body's result, or -1
// when the toolkit cannot start (no display). The program's own arguments
// are not given to the toolkit.
int run_dialog_program(const char* name, const std::function<int()>& body);

// The folder of the running program's file.
std::string get_program_folder();

// The Escape key in the (created) dialog posts the command to it; 0 lets
// the key do nothing.
void route_escape_key(TDialog* dialog, int command);

}  // namespace owl
