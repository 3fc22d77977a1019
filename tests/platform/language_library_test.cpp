// The translated language libraries (data/LIB/<language>) against the English
// one: the same templates, the same controls, every text in its language.
#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/log.h>
#include <wx/regex.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string LIB = std::string(ZB_SOURCE_DIR_PATH) + "/data/LIB/";

// Texts a language writes as English does: names, and words that are the
// same in that language. Texts without a word of four letters (letters,
// abbreviations, numbers) need no entry.
struct Language {
  const char* folder;
  std::set<std::string> same_as_english;
};

const std::set<std::string> LANGUAGE_NAMES = {"&English", "&Deutsch", "&Français", "&Italiano", "D&ansk", "&Polski"};

const std::vector<Language> LANGUAGES = {
    {"DEU",
     {"&Generator", "&Normal", "&Start", "&West", "West", "Boards:", "Claim", "Computer", "Details", "Extern", "Filter",
      "Name", "Name:", "Option lw", "Option pc", "Option pw", "Partner", "Partner:", "System:"}},
    {"FRA",
     {"Documents", "Forcing", "Invisible", "Visible", "Messages", "Port :", "Public", "Option lw", "Option pc",
      "Option pw"}},
    {"ITA", {"Computer", "File:"}},
    {"DAN",
     {"&Generator", "&Normal", "&Start", "&Upload", "<< Upload", "Claim", "Computer", "Filter", "S&top", "Stop",
      "Scoring", "Send...", "System:"}},
    {"POL", {"&Generator", "&Start", "S&top", "Folder:", "Partner", "Partner:", "partner", "Reset", "System:"}},
};

std::vector<std::string> template_files(const std::string& folder) {
  wxArrayString found;
  wxDir::GetAllFiles(wxString::FromUTF8(LIB + folder), &found, "*.xrc", wxDIR_FILES);
  std::vector<std::string> names;
  for (const wxString& f : found) names.push_back(f.AfterLast('/').ToStdString());
  std::sort(names.begin(), names.end());
  return names;
}

std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

bool has_word(const std::string& text) {
  static wxRegEx word("[[:alpha:]]{4}");
  wxString t = wxString::FromUTF8(text);
  t.Replace("&", "");
  return word.Matches(t);
}

bool is_dialog_units(const wxString& s) {
  static wxRegEx units("^-?[0-9]+,-?[0-9]+d$");
  return units.Matches(s);
}

// Compares the translated element t with the English element e below path;
// collects the texts (label and title) as pairs English, translated.
void compare(wxXmlNode* e, wxXmlNode* t, const std::string& path,
             std::vector<std::pair<std::string, std::string>>* texts) {
  std::vector<wxXmlNode*> ek, tk;
  for (wxXmlNode* c = e->GetChildren(); c; c = c->GetNext())
    if (c->GetType() == wxXML_ELEMENT_NODE) ek.push_back(c);
  for (wxXmlNode* c = t->GetChildren(); c; c = c->GetNext())
    if (c->GetType() == wxXML_ELEMENT_NODE) tk.push_back(c);
  ASSERT_EQ(ek.size(), tk.size()) << path;
  for (size_t i = 0; i < ek.size(); i++) {
    std::string at = path + "/" + utf8(ek[i]->GetName()) + "[" + utf8(ek[i]->GetAttribute("name")) + "]";
    ASSERT_EQ(ek[i]->GetName(), tk[i]->GetName()) << at;
    ASSERT_EQ(ek[i]->GetAttribute("class"), tk[i]->GetAttribute("class")) << at;
    ASSERT_EQ(ek[i]->GetAttribute("name"), tk[i]->GetAttribute("name")) << at;
    const wxString& tag = ek[i]->GetName();
    wxString ev = ek[i]->GetNodeContent(), tv = tk[i]->GetNodeContent();
    if (tag == "label" || tag == "title") {
      texts->emplace_back(utf8(ev), utf8(tv));
      EXPECT_EQ(ev.empty(), tv.empty()) << at;
    } else if (tag == "pos" || tag == "size") {
      // Widened where the language needs the room; still in dialog units.
      EXPECT_EQ(is_dialog_units(ev), is_dialog_units(tv)) << at << ": " << tv;
    } else if (ek[i]->GetChildren() == nullptr || ek[i]->GetChildren()->GetType() != wxXML_ELEMENT_NODE) {
      EXPECT_EQ(utf8(ev), utf8(tv)) << at;
    }
    compare(ek[i], tk[i], at, texts);
  }
}

TEST(LanguageLibraries, HoldEveryEnglishTemplate) {
  std::vector<std::string> english = template_files("ENG");
  ASSERT_EQ(english.size(), 50u);
  for (const Language& l : LANGUAGES) EXPECT_EQ(template_files(l.folder), english) << l.folder;
}

TEST(LanguageLibraries, KeepTheEnglishControlsAndTranslateEveryText) {
  wxLogNull quiet;
  for (const Language& l : LANGUAGES) {
    for (const std::string& file : template_files("ENG")) {
      SCOPED_TRACE(std::string(l.folder) + "/" + file);
      wxXmlDocument english, translated;
      ASSERT_TRUE(english.Load(wxString::FromUTF8(LIB + "ENG/" + file)));
      ASSERT_TRUE(translated.Load(wxString::FromUTF8(LIB + l.folder + "/" + file)));
      std::vector<std::pair<std::string, std::string>> texts;
      compare(english.GetRoot(), translated.GetRoot(), file, &texts);
      for (const auto& [e, t] : texts) {
        if (has_word(e) && !LANGUAGE_NAMES.count(e) && !l.same_as_english.count(e)) {
          EXPECT_NE(e, t) << "left in English";
        }
        // A text the program completes keeps its trailing blank; a
        // mnemonic marks a letter or digit.
        EXPECT_EQ(!e.empty() && e.back() == ' ', !t.empty() && t.back() == ' ') << t;
        size_t amp = t.find('&');
        if (amp != std::string::npos) {
          ASSERT_LT(amp + 1, t.size()) << t;
          EXPECT_TRUE(std::isalnum((unsigned char)t[amp + 1]) || (unsigned char)t[amp + 1] >= 0x80) << t;
          EXPECT_EQ(t.find('&', amp + 1), std::string::npos) << t;
        }
      }
    }
  }
}

}  // namespace
