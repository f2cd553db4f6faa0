#include "ui/LangSheet.h"

#include "data/TextSheets.h"

namespace zoble {

namespace {

constexpr const char* kColumns[20] = {"en", "kr", "jp", "fr", "it", "de", "es", "ru", "id", "pt",
                                      "ar", "cn", "tw", "th", "fi", "nl", "tr", "vi", "uk", "pl"};

std::vector<LangSheetRow> LoadPackaged(const std::string& path) {
  std::vector<LangSheetRow> rows;
  for (const auto& r : TextSheet::Load(path).dataArray) {
    LangSheetRow row;
    row.key = r.key;
    for (size_t i = 0; i < 20; ++i) row.columns[i] = r.Column(kColumns[i]);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

LangSheetLoader& LangSheetSource() {
  static LangSheetLoader loader = LoadPackaged;
  return loader;
}

}  // namespace zoble
