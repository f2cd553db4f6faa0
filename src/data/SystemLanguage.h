#pragma once

#include <string>
#include <string_view>

namespace zoble {

/// Device languages the texts distinguish; every other language counts as Other.
enum class SystemLanguage : int {
  Other = 0,
  English,
  Arabic,
  Dutch,
  Finnish,
  French,
  German,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Polish,
  Portuguese,
  Russian,
  Spanish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  Chinese,  // plain Chinese, neither simplified nor traditional
  ChineseSimplified,
  ChineseTraditional,
};

/// Language of a POSIX locale text such as "ko_KR.UTF-8", "zh_TW", "pt-BR" or "C".
SystemLanguage ParseLocaleLanguage(std::string_view locale);

/// The device language: ZOBLE_LANG when set and not empty, else LC_ALL, LC_MESSAGES, LANG.
SystemLanguage DetectDeviceLanguage();

/// The language's name as the game's tables know it ("English", "ChineseSimplified"; Other gives "English").
std::string_view SystemLanguageName(SystemLanguage lang);

/// Column name of the text tables for a language ("en" for every language without its own column).
std::string_view LangColumnName(SystemLanguage lang);

/// Index of that column among the 20 language columns, in table order (en 0, kr 1, ... pl 19).
int LangColumnIndex(SystemLanguage lang);

/// Chinese of any kind or Japanese: texts take the Chinese-Japanese font.
bool UsesJapaneseFont(SystemLanguage lang);

}  // namespace zoble
