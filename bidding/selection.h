// Bid selection services used by the rule language.
#pragma once

struct decl_node;
void free_decl_list(decl_node* list);
int get_select_log_amount(int channel, int seat);
const char* get_select_indent();
