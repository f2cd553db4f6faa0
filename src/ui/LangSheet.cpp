/*
 * Turns a packaged text sheet into rows of a key and 20 texts, behind a loader that can be
 * replaced at run time.
 */
#include "ui/LangSheet.h"

#include "data/TextSheets.h"

namespace zoble {

namespace {

// The language columns in LangSheetRow's order.
constexpr std::string TextSheetRow::* kColumns[20] = {
    &TextSheetRow::en, &TextSheetRow::kr, &TextSheetRow::jp, &TextSheetRow::fr, &TextSheetRow::it,
    &TextSheetRow::de, &TextSheetRow::es, &TextSheetRow::ru, &TextSheetRow::id, &TextSheetRow::pt,
    &TextSheetRow::ar, &TextSheetRow::cn, &TextSheetRow::tw, &TextSheetRow::th, &TextSheetRow::fi,
    &TextSheetRow::nl, &TextSheetRow::tr, &TextSheetRow::vi, &TextSheetRow::uk, &TextSheetRow::pl};

std::vector<LangSheetRow> LoadPackaged(const std::string& path) {
  TextSheet sheet = TextSheet::Load(path);
  std::vector<LangSheetRow> rows;
  rows.reserve(sheet.dataArray.size());
  for (TextSheetRow& r : sheet.dataArray) {
    LangSheetRow row;
    row.key = std::move(r.key);
    // kColumns[i] picks the member for column i, so its order must match LangSheetRow. The strings
    // can be moved because the sheet is a local.
    for (size_t i = 0; i < 20; ++i) row.columns[i] = std::move(r.*kColumns[i]);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

LangSheetLoader& LangSheetSource() {
  // Built on first use and returned by reference, so assigning to the result changes the loader
  // for later callers.
  static LangSheetLoader loader = LoadPackaged;
  return loader;
}

}  // namespace zoble
