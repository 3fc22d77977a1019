// The names of the rule language's built-in functions, in the order of the
// built-in table: the rule compiler writes them as the identifier list's
// first run, the engine binds its rows to that run by position.
#pragma once

extern const char* const kBuiltinNames[259];
