#include "data/TextSheets.h"

#include "data/RecordJson.h"
#include "engine/Log.h"
#include "foundation/Utils.h"

namespace zoble {

const std::string& TextSheetRow::Column(const std::string& c) const {
  static const std::string none;
  if (c == "key") return key;
  if (c == "en") return en;
  if (c == "kr") return kr;
  if (c == "jp") return jp;
  if (c == "fr") return fr;
  if (c == "it") return it;
  if (c == "de") return de;
  if (c == "es") return es;
  if (c == "ru") return ru;
  if (c == "id") return id;
  if (c == "pt") return pt;
  if (c == "ar") return ar;
  if (c == "cn") return cn;
  if (c == "tw") return tw;
  if (c == "th") return th;
  if (c == "fi") return fi;
  if (c == "nl") return nl;
  if (c == "tr") return tr;
  if (c == "vi") return vi;
  if (c == "uk") return uk;
  if (c == "pl") return pl;
  return none;
}

bool TextSheet::Parse(const std::string& text) {
  *this = TextSheet{};
  try {
    const json j = json::parse(text);
    if (!j.is_object()) return false;
    recordjson::Read(j, "SheetName", SheetName);
    recordjson::Read(j, "WorksheetName", WorksheetName);
    auto it = j.find("dataArray");
    if (it == j.end() || it->is_null()) return true;  // a sheet without rows has an empty row list
    if (!it->is_array()) throw std::runtime_error("dataArray");
    for (const auto& r : *it) {
      TextSheetRow row;
      for (const char* c : {"key", "en", "kr", "jp", "fr", "it", "de", "es", "ru", "id", "pt", "ar", "cn", "tw", "th",
                            "fi", "nl", "tr", "vi", "uk", "pl"}) {
        std::string v;
        recordjson::Read(r, c, v);
        const_cast<std::string&>(row.Column(c)) = v;
      }
      dataArray.push_back(std::move(row));
    }
    return true;
  } catch (const std::exception&) {
    *this = TextSheet{};
    return false;
  }
}

TextSheet TextSheet::Load(const std::string& resourcePath) {
  TextSheet sheet;
  const std::string text = Utils::GetResourcesStringFile(resourcePath);
  if (!text.empty() && !sheet.Parse(text)) engine::Debug::LogWarning("text sheet " + resourcePath + " is unreadable");
  return sheet;
}

std::string TextSheets::BuiltInText(const std::string& key, const std::string& column) {
  std::string out;
  for (const char* path : {CommonPath, GamePath})
    for (const auto& row : TextSheet::Load(path).dataArray)
      if (row.key == key) out = row.Column(column);
  return out;
}

}  // namespace zoble
