// The words of the rule notation and the bytes of the compiled rule text.
#pragma once
#include <string>

#include "bidding/builtin_names.h"
#include "bidding/builtins.h"
#include "bidding/rule_tokens.h"

// A word of the notation: a token class of bidding/rule_tokens.h and a value.
struct word_token {
  char cls;
  int value;
};

// The token a word or symbol of the notation stands for; false when it is none.
bool find_word(const std::string& word, word_token* out);
// The class of a raw token name ("CNTRL", "RESVAR", ...); 0 when unknown.
char find_class_name(const std::string& name);
// Bytes of a fixed token (not a number, call, card, value or identifier);
// empty when the compiled text has no byte form for it.
std::string token_bytes(word_token t);
// The value type named by a type word ("INT", "SUIT_VECTOR", ...), or -1.
int find_type_name(const std::string& word);
