// Declaration statements of the rule text.
#pragma once

const int ID_LIST_MAX = 50;

void do_symbol();
void do_praed_funct_dekl(int kind);
void do_var_dekl_list(char kind);
void do_strukt_id_dekl(int type);
