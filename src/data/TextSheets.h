#pragma once
// The built-in text tables: sheets of rows, each a text key and one column per language, packaged as
// "Table/LocalizingZobleCommonTextData" (family-wide UI texts), "Table/LocalizingTextData" (the game's
// own UI texts) and "Table/LangAgeGate" (the age gate).
#include <string>
#include <vector>

namespace zoble {

#define ZOBLE_TEXT_COLUMN(field, Prop)          \
  std::string field;                            \
  const std::string& Prop() const { return field; } \
  void Prop(const std::string& v) { field = v; }

/// One row: a key and the text of each language (an empty cell is an empty text).
struct TextSheetRow {
  ZOBLE_TEXT_COLUMN(key, Key)
  ZOBLE_TEXT_COLUMN(en, En)
  ZOBLE_TEXT_COLUMN(kr, Kr)
  ZOBLE_TEXT_COLUMN(jp, Jp)
  ZOBLE_TEXT_COLUMN(fr, Fr)
  ZOBLE_TEXT_COLUMN(it, It)
  ZOBLE_TEXT_COLUMN(de, De)
  ZOBLE_TEXT_COLUMN(es, Es)
  ZOBLE_TEXT_COLUMN(ru, Ru)
  ZOBLE_TEXT_COLUMN(id, Id)
  ZOBLE_TEXT_COLUMN(pt, Pt)
  ZOBLE_TEXT_COLUMN(ar, Ar)
  ZOBLE_TEXT_COLUMN(cn, Cn)
  ZOBLE_TEXT_COLUMN(tw, Tw)
  ZOBLE_TEXT_COLUMN(th, Th)
  ZOBLE_TEXT_COLUMN(fi, Fi)
  ZOBLE_TEXT_COLUMN(nl, Nl)
  ZOBLE_TEXT_COLUMN(tr, Tr)
  ZOBLE_TEXT_COLUMN(vi, Vi)
  ZOBLE_TEXT_COLUMN(uk, Uk)
  ZOBLE_TEXT_COLUMN(pl, Pl)

  /// The cell of a column name ("en", "kr", ...); "" for an unknown column.
  const std::string& Column(const std::string& column) const;
};

#undef ZOBLE_TEXT_COLUMN

using LangZobleCommonData = TextSheetRow;
using LangCorvaluneData = TextSheetRow;
using AgeGateData = TextSheetRow;

/// A sheet: its source names and its rows in sheet order.
struct TextSheet {
  std::string SheetName;
  std::string WorksheetName;
  std::vector<TextSheetRow> dataArray;

  /// Loads the packaged sheet at a resource path; a missing or unreadable sheet has no rows.
  static TextSheet Load(const std::string& resourcePath);
  /// Reads a sheet from its JSON text; false (sheet empty) when it is not one.
  bool Parse(const std::string& text);
};

using LangZobleCommon = TextSheet;
using LangCorvalune = TextSheet;
using AgeGate = TextSheet;

struct TextSheets {
  static constexpr const char* CommonPath = "Table/LocalizingZobleCommonTextData";
  static constexpr const char* GamePath = "Table/LocalizingTextData";
  static constexpr const char* AgeGatePath = "Table/LangAgeGate";
  /// The English text of a key from the two built-in UI sheets (the game's sheet wins); "" when absent.
  static std::string BuiltInText(const std::string& key, const std::string& column = "en");
};

}  // namespace zoble
