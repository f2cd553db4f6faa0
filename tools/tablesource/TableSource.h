#pragma once
// Reads the readable table sources (assets-src/) into the record arrays that the game server sends
// and the packaged tables hold. Shared by the table packer and the local game server.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zoble::tools {

using ordered_json = nlohmann::ordered_json;

/// A source file that does not follow the source format; the message names the file and the fault.
struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Every table of the source folder as record arrays, members in record order.
struct TableSources {
  ordered_json tableVersion;  ///< the version list object {"m_DATA_VERSION": [...]}
  ordered_json specCoin;      ///< array of coin rows
  ordered_json option;        ///< array of option rows
  ordered_json levelData;     ///< array of level records, by level id
  ordered_json mapData;       ///< array of board records, by level id then board number
  std::map<std::string, ordered_json> lang;  ///< language code ("EN") -> array of language rows
};

/// Reads `dir` (TableVersion.json, SpecCoin.json, Option.json, levels/*.json, lang/Lang*.json).
TableSources LoadTableSources(const std::string& dir);

/// One level source (level fields plus "boards") -> its level record and board records.
void LevelSourceToRecords(const ordered_json& src, ordered_json& levelRecord, ordered_json& mapRecords,
                          const std::string& where);

/// Nine rows of nine cell tokens, top row first -> the 81-cell text, bottom row first.
std::string RowsToBoardData(const ordered_json& rows, const std::string& where);

/// The built-in text sheet of a source file with every language column present: a column that a
/// row leaves out takes the row's English text; a column given as "" stays empty.
ordered_json CompleteTextSheet(const ordered_json& sheet, const std::string& where);

/// The language columns of a text-sheet row, in row order.
const std::vector<std::string>& TextSheetColumns();

/// Reads a whole file as text; throws SourceError when it cannot.
std::string ReadTextFile(const std::string& path);

}  // namespace zoble::tools
