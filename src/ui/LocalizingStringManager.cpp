/*
 * Looks up fixed texts by key in one map that holds a single language, and puts them on text
 * elements with a fitting font. Load fills the map from both sheets through LangSheetSource; the
 * lookups then only read it. LocalizingText keeps a key beside a text element and reads the map
 * when it starts, or earlier when Localize finds a manager.
 */
#include "ui/LocalizingStringManager.h"

#include "ui/LangSheet.h"
#include "ui/TextKeys.h"

namespace zoble {

using namespace zoble::engine;

void LocalizingStringManager::Awake() {
  MonoSingleton<LocalizingStringManager>::Awake();
  Load(DetectDeviceLanguage());
}

void LocalizingStringManager::Load(SystemLanguage language) {
  language_ = language;
  dicStringByKey.clear();
  // Only this column is kept, so another language needs a new Load, which does not refresh texts
  // already filled.
  const auto column = static_cast<size_t>(LangColumnIndex(language));
  // The game's own table comes second, so its rows replace the family-wide ones; within a table
  // the later row wins.
  for (const char* sheet : {kCommonSheet, kGameSheet})
    for (const auto& row : LangSheetSource()(sheet)) dicStringByKey[row.key] = row.columns[column];
}

// A key whose cell is empty reads the same as an unknown key.
std::string LocalizingStringManager::GetLangValue(const std::string& key) const {
  auto it = dicStringByKey.find(key);
  return it == dicStringByKey.end() ? std::string() : it->second;
}

void LocalizingStringManager::SetLangValue(Text* text, const std::string& key) const {
  if (text == nullptr) return;
  SetFont(text);
  text->text(GetLangValue(key));
}

void LocalizingStringManager::SetFont(Text* text) const {
  if (text == nullptr) return;
  if (UsesJapaneseFont(language_)) {
    if (!FontJapanese.empty()) text->font(FontJapanese);
  } else if (language_ == SystemLanguage::Korean) {
    if (!FontKorean.empty()) text->font(FontKorean);
  }
}

void LocalizingText::Refresh() {
  auto* text = GetComponent<Text>();
  if (text == nullptr) return;
  auto* manager = LocalizingStringManager::Instance();
  manager->SetFont(text);
  const std::string value = manager->GetLangValue(StringKey);
  // An empty value leaves the template's text in place, whereas SetLangValue would blank it.
  if (!value.empty()) text->text(value);
}

Text* Localize(Text* text, const std::string& key) {
  if (text == nullptr) return nullptr;
  auto* lt = text->GetComponent<LocalizingText>();
  // An existing component is reused, so a second call changes the key instead of adding a rival.
  if (lt == nullptr) lt = text->gameObject()->AddComponent<LocalizingText>();
  lt->StringKey = key;
  // With no manager yet, the component's Start fills the text later.
  if (LocalizingStringManager::IfAny() != nullptr) lt->Refresh();
  return text;
}

Button* Localize(Button* button, const std::string& key) {
  if (button != nullptr) Localize(button->GetComponentInChildren<Text>(true), key);
  return button;
}

void SetLevelCaption(Text* text, int level) {
  if (text == nullptr) return;
  auto* lang = LocalizingStringManager::Instance();
  lang->SetFont(text);
  text->text(lang->GetLangValue(textkey::kLevel) + " " + std::to_string(level));
}

}  // namespace zoble
