/*
 * Turns a locale text into a SystemLanguage value and maps that value to a name, a text-table
 * column and a font choice. DetectDeviceLanguage takes the text from the environment and hands it
 * to ParseLocaleLanguage; the remaining functions work on the resulting value. Nothing is cached,
 * so each detection reads the environment again. The name list follows the enum's numeric order
 * and kColumns follows the numbers LangColumnIndex returns, so a new language has to be placed
 * consistently in them.
 */
#include "data/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace zoble {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes from 0x80 up.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Column order of the text rows after the key.
constexpr std::array<std::string_view, 20> kColumns = {"en", "kr", "jp", "fr", "it", "de", "es", "ru", "id", "pt",
                                                       "ar", "cn", "tw", "th", "fi", "nl", "tr", "vi", "uk", "pl"};

}  // namespace

SystemLanguage ParseLocaleLanguage(std::string_view locale) {
  std::string s = Lower(locale);
  // Drop the encoding and modifier ("ko_kr.utf-8@euro").
  if (auto cut = s.find_first_of(".@"); cut != std::string::npos) s.resize(cut);
  std::replace(s.begin(), s.end(), '-', '_');
  // "pt-BR" has become "pt_br" here and splits into "pt" and "br". Without an underscore, as in
  // "c", find gives npos, so lang takes the whole text and rest stays empty.
  std::string lang = s.substr(0, s.find('_'));
  std::string rest = s.size() > lang.size() ? s.substr(lang.size() + 1) : std::string();

  if (lang == "zh") {
    if (rest.empty()) return SystemLanguage::Chinese;
    // Scripts are searched for anywhere in rest, but regions must be all of it: "zh_Hans_HK"
    // leaves "hans_hk", which is not "hk", and so reaches the simplified check below.
    if (rest.find("hant") != std::string::npos || rest == "tw" || rest == "hk" || rest == "mo")
      return SystemLanguage::ChineseTraditional;
    if (rest.find("hans") != std::string::npos || rest == "cn" || rest == "sg") return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
  }
  struct Entry {
    std::string_view code;
    SystemLanguage lang;
  };
  static constexpr Entry kTable[] = {
      {"en", SystemLanguage::English},    {"ar", SystemLanguage::Arabic},     {"nl", SystemLanguage::Dutch},
      {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
      {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
      {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},     {"pl", SystemLanguage::Polish},
      {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},    {"es", SystemLanguage::Spanish},
      {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
      {"vi", SystemLanguage::Vietnamese},
  };
  for (const auto& e : kTable)
    if (lang == e.code) return e.lang;
  return SystemLanguage::Other;
}

SystemLanguage DetectDeviceLanguage() {
  // The first variable with any text decides, even if it parses to Other: LC_ALL "C" hides LANG
  // "ko_KR". English is returned only when none of them has text.
  for (const char* name : {"ZOBLE_LANG", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && *v != '\0') return ParseLocaleLanguage(v);
  }
  return SystemLanguage::English;
}

std::string_view SystemLanguageName(SystemLanguage lang) {
  static constexpr std::string_view kNames[] = {
      "English", "English",    "Arabic",  "Dutch",   "Finnish", "French",  "German",    "Indonesian",
      "Italian", "Japanese",   "Korean",  "Polish",  "Portuguese", "Russian", "Spanish", "Thai",
      "Turkish", "Ukrainian",  "Vietnamese", "Chinese", "ChineseSimplified", "ChineseTraditional"};
  // A negative value turns into a huge size_t, so the one comparison below covers both ends of the
  // range.
  const auto i = static_cast<size_t>(lang);
  return i < std::size(kNames) ? kNames[i] : "English";
}

// The index is between 0 and 19 for every input, so the 20-entry array needs no bounds check.
std::string_view LangColumnName(SystemLanguage lang) { return kColumns[static_cast<size_t>(LangColumnIndex(lang))]; }

int LangColumnIndex(SystemLanguage lang) {
  switch (lang) {
    case SystemLanguage::Korean: return 1;
    case SystemLanguage::Japanese: return 2;
    case SystemLanguage::French: return 3;
    case SystemLanguage::Italian: return 4;
    case SystemLanguage::German: return 5;
    case SystemLanguage::Spanish: return 6;
    case SystemLanguage::Russian: return 7;
    case SystemLanguage::Indonesian: return 8;
    case SystemLanguage::Portuguese: return 9;
    case SystemLanguage::Arabic: return 10;
    case SystemLanguage::ChineseSimplified: return 11;
    case SystemLanguage::ChineseTraditional: return 12;
    case SystemLanguage::Thai: return 13;
    case SystemLanguage::Finnish: return 14;
    case SystemLanguage::Dutch: return 15;
    case SystemLanguage::Turkish: return 16;
    case SystemLanguage::Vietnamese: return 17;
    case SystemLanguage::Ukrainian: return 18;
    case SystemLanguage::Polish: return 19;
    default: return 0;  // English, plain Chinese and every other language
  }
}

// Plain Chinese counts here too, although LangColumnIndex sends it to the "en" column.
bool UsesJapaneseFont(SystemLanguage lang) {
  return lang == SystemLanguage::Chinese || lang == SystemLanguage::ChineseSimplified ||
         lang == SystemLanguage::ChineseTraditional || lang == SystemLanguage::Japanese;
}

}  // namespace zoble
