/*
 * Turns the editor's text fields into the records that the web exchange works with. An export only
 * pairs the name with its file path; an import first checks number and name, and returns a text id
 * for the first check that fails.
 */
#include "net/bidsys_exchange.h"

#include <cctype>

#include "core/fileutil.h"
#include "files/bidding_systems.h"

namespace {
const int TEXT_BAD_NUMBER = 409;
const int TEXT_SHORT_NAME = 407;

// The cut to max comes before the trimming, so leading blanks use up part of the allowed length.
std::string trimmed(const std::string& text, size_t max) {
  std::string t = text.substr(0, max);
  size_t first = t.find_first_not_of(" \t");
  size_t last = t.find_last_not_of(" \t\r\n");
  return first == std::string::npos ? "" : t.substr(first, last - first + 1);
}
}  // namespace

BidsysUpload bidsys_export_request(const std::string& system_name) {
  char path[PATH_MAX_LEN];
  make_bidsys_path(path, system_name.c_str());
  return {system_name, path};
}

int bidsys_import_request(const std::string& number_text, const std::string& name_text, BidsysRequest* request) {
  std::string number = trimmed(number_text, 15);
  // "U12345" and "12345" both give "12345"; only one leading letter is dropped.
  if (!number.empty() && (number[0] == 'U' || number[0] == 'u')) number.erase(0, 1);
  if (number.size() != 5) return TEXT_BAD_NUMBER;
  for (char c : number)
    if (!isdigit((unsigned char)c)) return TEXT_BAD_NUMBER;
  std::string name = trimmed(name_text, 23);
  if (name.size() <= 2) return TEXT_SHORT_NAME;
  // The name becomes a file of the bidding-system folder: one plain name only.
  if (!accept_outside_path(nullptr, 0, "", name.c_str(), OUTSIDE_NAME)) return TEXT_SHORT_NAME;
  char path[PATH_MAX_LEN];
  make_bidsys_path(path, name.c_str());
  // The request is filled only after all checks have passed, so on an error the caller's record is
  // unchanged.
  request->number = number;
  request->name = name;
  request->path = path;
  return 0;
}
