#pragma once

#include <string>
#include <unordered_map>

#include "engine/ui/Controls.h"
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

/// Gives a template's text its key: the text carries a LocalizingText with the key and, when the texts
/// are loaded already, reads the device language at once, so a popup never shows a first frame in the
/// template's own language. The template's text stays for a key that neither table has. Returns `text`.
engine::Text* Localize(engine::Text* text, const std::string& key);
/// The same for a button's label (its first text). Returns `button`.
engine::Button* Localize(engine::Button* button, const std::string& key);

/// A level's caption in the device language ("Level 12"), with the language's font on `text`.
void SetLevelCaption(engine::Text* text, int level);

}  // namespace zoble
