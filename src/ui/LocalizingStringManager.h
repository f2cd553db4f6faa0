#pragma once

#include <string>
#include <unordered_map>

#include "engine/ui/Graphic.h"
#include "foundation/MonoSingleton.h"
#include "data/SystemLanguage.h"

namespace zoble {

/// The fixed UI texts in the device language, from the two built-in text tables, filled once when
/// the manager is created.
class LocalizingStringManager : public MonoSingleton<LocalizingStringManager> {
 public:
  /// Font names of the text element ("Regular", "Bold", "CJK"); empty means not set.
  std::string FontDefault;
  std::string FontJapanese;
  std::string FontKorean;
  std::unordered_map<std::string, std::string> dicStringByKey;

  static constexpr const char* kCommonSheet = "Table/LocalizingZobleCommonTextData";
  static constexpr const char* kGameSheet = "Table/LocalizingTextData";

  /// The text of `key` in the device language; empty when neither table has the key.
  std::string GetLangValue(const std::string& key) const;
  /// Font of the device language on `text`, then its text is the key's text (empty too).
  void SetLangValue(engine::Text* text, const std::string& key) const;
  /// The Chinese-Japanese or Korean font on `text`, on such devices and only when that font is set.
  void SetFont(engine::Text* text) const;

  SystemLanguage DeviceLanguage() const { return language_; }
  /// Rebuilds the map for another language (tests; the game builds it once).
  void Load(SystemLanguage language);

 protected:
  void Awake() override;

 private:
  SystemLanguage language_ = SystemLanguage::English;
};

/// Fills a scene text from its key when it starts.
class LocalizingText : public engine::Component {
 public:
  std::string StringKey;
  void Refresh();

 protected:
  void Start() override { Refresh(); }
};

}  // namespace zoble
