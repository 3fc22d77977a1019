// State of the decision store shared by its source files.
#pragma once
#include "search/r/decision_store.h"

struct ds_store_state {
  int horizon = 0;
  int last_trick = -1;
  int max_depth = 0;
  int depth = 0;
  ds_ms_entry** ms_tab = nullptr;   // kDsMainSuitSlots chains
  ds_fh_entry** fh_tab = nullptr;   // kDsFullHandSlots chains
  void** free_list = nullptr;       // blocks and side tables to free
  int free_count = 0;
  int free_capacity = 0;
  char* block = nullptr;
  int used = kDsBlockSize;
  int blocks = 0;
  int ms_entries = 0, side_entries = 0, fh_entries = 0;
  int card_nodes = 0, results = 0;
};
ds_store_state& ds_state();

int ds_entry_card_count(const ds_entry* e);
void ds_set_run_flag(ds_entry* e);
// Memory from the general heap that clear_ds_tables frees.
void* ds_alloc_recorded(size_t bytes, const char* tag);
