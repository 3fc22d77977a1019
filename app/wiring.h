// The one place that wires the program: every record of functions that a
// lower folder declares for what it needs from a higher one is filled here,
// once, before the application object starts.
#pragma once

void wire_program();
