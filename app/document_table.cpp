/*
 * Holds the help documents and shell settings of the configuration in variables shared by the
 * functions below. Setters store a null text as an empty one, and the two item getters treat an
 * empty document as a missing entry.
 */
#include "app/document_table.h"


namespace {
struct DocumentSlot {
  std::string document;
  std::string menu_text;
};
DocumentSlot slots[11];  // 1..9 help items, 10 product information
std::string logo_name;
int skip_init_playing_strength = 0;
}  // namespace

int set_bidhelpitem(int item, const char* document, const char* menu_text) {
  if (item < 1 || item > 9) return 0;
  slots[item].document = document ? document : "";
  slots[item].menu_text = menu_text ? menu_text : "";
  return 1;
}

int set_product_info(const char* document, const char* menu_text) {
  slots[10].document = document ? document : "";
  slots[10].menu_text = menu_text ? menu_text : "";
  return 1;
}

bool get_bidhelpitem(int index, std::string* document, std::string* menu_text) {
  // The range is tested before the array is read; on failure the outputs keep their old values.
  if (index < 1 || index > 9 || slots[index].document.empty() || slots[index].menu_text.empty()) return false;
  *document = slots[index].document;
  *menu_text = slots[index].menu_text;
  return true;
}

bool get_product_info(std::string* document, std::string* menu_text) {
  // An empty menu text is accepted here, unlike for the items above.
  if (slots[10].document.empty()) return false;
  *document = slots[10].document;
  *menu_text = slots[10].menu_text;
  return true;
}

void set_logo_name(const char* name) { logo_name = name ? name : ""; }
// The pointer holds only until the name is next set or reset.
const char* get_logo_name() { return logo_name.c_str(); }
void set_skip_init_playing_strength(int value) { skip_init_playing_strength = value; }
int get_skip_init_playing_strength() { return skip_init_playing_strength; }
bool is_nt_platform() { return true; }

void reset_document_table() {
  for (DocumentSlot& s : slots) s = DocumentSlot();
  logo_name.clear();
  skip_init_playing_strength = 0;
}
