// Protection of the exchange password: sealed with a per-user key that lives
// in a file only the user can read, below the user's configuration folder
// ($XDG_CONFIG_HOME/zbridge, else ~/.config/zbridge).
#pragma once
#include <string>

// Text form of the sealed password ("zp1:" and hex digits; no quote).
bool protect_secret(const std::string& clear, std::string* out);
// False when the text is not in protected form or cannot be opened with this
// user's key.
bool unprotect_secret(const std::string& text, std::string* out);
bool is_protected_form(const char* text);
// The key file's path.
std::string get_secret_key_path();
