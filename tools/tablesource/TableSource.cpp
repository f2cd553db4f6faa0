/*
 * Turns a folder of JSON sources into record arrays, stopping at the first fault with a
 * SourceError whose message carries the path or the caller's `where` text. LoadTableSources drives
 * the work: it reads the three fixed tables, passes each level file through LevelSourceToRecords,
 * then collects the language files. Str and Int do the field checks for the converters, so a
 * default or a type rule changed there affects every record. CompleteTextSheet stands apart from
 * that path and is called on a sheet the caller has already parsed.
 */
#include "TableSource.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace zoble::tools {

// Binary mode keeps the bytes as stored, with no newline translation. An empty file gives an empty
// string here, which ReadJson then rejects as invalid JSON.
std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError("cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

namespace {

// Parser exceptions are rethrown as SourceError with the path in front, so callers have one error
// type to catch. A SourceError from ReadTextFile passes through unchanged.
ordered_json ReadJson(const fs::path& path) {
  try {
    return ordered_json::parse(ReadTextFile(path.string()));
  } catch (const nlohmann::json::exception& e) {
    throw SourceError(path.string() + ": " + e.what());
  }
}

// A null `def` makes the key required. The default covers only an absent key: a value that is
// present but not a string, JSON null included, still throws.
std::string Str(const ordered_json& o, const char* key, const std::string& where, const char* def = nullptr) {
  auto it = o.find(key);
  if (it == o.end()) {
    if (def) return def;
    throw SourceError(where + ": missing \"" + key + "\"");
  }
  if (!it->is_string()) throw SourceError(where + ": \"" + key + "\" must be a text");
  return it->get<std::string>();
}

// The default comes as a pointer so that 0 can be a default while nullptr means the key is
// required. A number written as 3.0 is refused, because the parser stores it as floating point.
int Int(const ordered_json& o, const char* key, const std::string& where, const int* def = nullptr) {
  auto it = o.find(key);
  if (it == o.end()) {
    if (def) return *def;
    throw SourceError(where + ": missing \"" + key + "\"");
  }
  if (!it->is_number_integer()) throw SourceError(where + ": \"" + key + "\" must be an integer");
  return it->get<int>();
}

// A missing folder gives an empty list, not an error, so `levels` and `lang` are optional.
// Directory iteration has no fixed order; sorting makes the result, and which of two clashing
// files gets reported, repeatable.
std::vector<fs::path> SortedFiles(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> out;
  if (!fs::is_directory(dir)) return out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const auto name = e.path().filename().string();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // an empty prefix accepts every name.
    if (e.is_regular_file() && e.path().extension() == ".json" && name.rfind(prefix, 0) == 0) out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::string RowsToBoardData(const ordered_json& rows, const std::string& where) {
  if (!rows.is_array() || rows.size() != 9) throw SourceError(where + ": \"rows\" must hold 9 rows");
  std::vector<std::vector<std::string>> grid;
  for (const auto& r : rows) {
    if (!r.is_string()) throw SourceError(where + ": every row must be a text");
    std::istringstream ss(r.get<std::string>());
    std::vector<std::string> cells;
    // Extraction splits on any run of whitespace, so cells may be padded to line up in the source.
    for (std::string tok; ss >> tok;) cells.push_back(tok);
    if (cells.size() != 9) throw SourceError(where + ": row \"" + r.get<std::string>() + "\" must hold 9 cells");
    grid.push_back(std::move(cells));
  }
  std::string out;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      if (!out.empty()) out += ',';
      // Output cell y * 9 + x comes from source row 8 - y. The first cell written is the start of
      // the last row, and column 3 of the top row lands at 8 * 9 + 3 = 75.
      out += grid[8 - y][x];
    }
  return out;
}

// `levelRecord` is replaced, while board records are appended to `mapRecords`, so the caller
// decides whether that array starts empty. A throw can leave both partly filled.
void LevelSourceToRecords(const ordered_json& src, ordered_json& levelRecord, ordered_json& mapRecords,
                          const std::string& where) {
  if (!src.is_object()) throw SourceError(where + ": a level must be an object");
  const int zero = 0;
  const int gid = Int(src, "gid", where);
  const auto boards = src.find("boards");
  if (boards == src.end() || !boards->is_array() || boards->empty())
    throw SourceError(where + ": \"boards\" must list at least one board");

  // ordered_json keeps insertion order, so the order of these assignments is the member order of
  // the record.
  levelRecord = ordered_json::object();
  levelRecord["ab_test"] = Str(src, "ab_test", where, "a");
  levelRecord["arrival_time"] = Int(src, "arrival_time", where, &zero);
  levelRecord["collect_data"] = Str(src, "collect_data", where);
  levelRecord["game_mode"] = Int(src, "game_mode", where);
  levelRecord["gid"] = gid;
  // Counted from the boards themselves, so it cannot disagree with the number of records appended
  // below.
  levelRecord["map_count"] = static_cast<int>(boards->size());
  levelRecord["map_mode"] = Str(src, "map_mode", where, "");
  levelRecord["move_count"] = Int(src, "move_count", where);
  levelRecord["res_level"] = Int(src, "res_level", where, &zero);
  levelRecord["res_star"] = Int(src, "res_star", where, &zero);
  levelRecord["star_point_1"] = Int(src, "star_point_1", where);
  levelRecord["star_point_2"] = Int(src, "star_point_2", where);
  levelRecord["star_point_3"] = Int(src, "star_point_3", where);

  int n = 0;
  for (const auto& b : *boards) {
    // Raised before use, so boards count from 1 both in error messages and as the default `mid`.
    ++n;
    const std::string bw = where + " board " + std::to_string(n);
    ordered_json m = ordered_json::object();
    // `rows` wins when a board has both forms; `board_data` is copied as it stands, without the 9
    // by 9 check.
    if (b.contains("rows"))
      m["board_data"] = RowsToBoardData(b["rows"], bw);
    else
      m["board_data"] = Str(b, "board_data", bw);
    m["drop"] = Str(b, "drop", bw, "");
    m["drop_block_prob"] = Str(b, "drop_block_prob", bw, "25,25,25,25,0,0");
    m["gid"] = gid;
    m["map_param"] = Str(b, "map_param", bw, "");
    m["mid"] = Int(b, "mid", bw, &n);
    m["moving"] = Str(b, "moving", bw, "");
    m["road"] = Str(b, "road", bw, "-1-1:-1-1");
    m["rotation"] = Str(b, "rotation", bw, "");
    mapRecords.push_back(std::move(m));
  }
}

const std::vector<std::string>& TextSheetColumns() {
  static const std::vector<std::string> cols = {"en", "kr", "jp", "fr", "it", "de", "es", "ru", "id", "pt",
                                                "ar", "cn", "tw", "th", "fi", "nl", "tr", "vi", "uk", "pl"};
  return cols;
}

// Only the two names, `key` and the listed columns are carried over; other members are dropped. A
// row with en "Yes", fr "" and no kr comes out with kr "Yes" and fr still empty, since Str falls
// back only on an absent key.
ordered_json CompleteTextSheet(const ordered_json& sheet, const std::string& where) {
  if (!sheet.is_object() || !sheet.contains("dataArray") || !sheet["dataArray"].is_array())
    throw SourceError(where + ": a text sheet is an object with a \"dataArray\" of rows");
  ordered_json out = ordered_json::object();
  out["SheetName"] = Str(sheet, "SheetName", where, "");
  out["WorksheetName"] = Str(sheet, "WorksheetName", where, "");
  out["dataArray"] = ordered_json::array();
  for (const auto& row : sheet["dataArray"]) {
    const std::string key = Str(row, "key", where);
    const std::string en = Str(row, "en", where + " row " + key, "");
    ordered_json r = ordered_json::object();
    r["key"] = key;
    for (const auto& c : TextSheetColumns()) r[c] = Str(row, c.c_str(), where + " row " + key, en.c_str());
    out["dataArray"].push_back(std::move(r));
  }
  return out;
}

TableSources LoadTableSources(const std::string& dirText) {
  const fs::path dir(dirText);
  TableSources t;
  t.tableVersion = ReadJson(dir / "TableVersion.json");
  t.specCoin = ReadJson(dir / "SpecCoin.json");
  t.option = ReadJson(dir / "Option.json");
  if (!t.tableVersion.is_object() || !t.tableVersion.contains("m_DATA_VERSION"))
    throw SourceError((dir / "TableVersion.json").string() + ": expected {\"m_DATA_VERSION\": [...]}");
  if (!t.specCoin.is_array()) throw SourceError((dir / "SpecCoin.json").string() + ": expected an array");
  if (!t.option.is_array()) throw SourceError((dir / "Option.json").string() + ": expected an array");

  t.levelData = ordered_json::array();
  t.mapData = ordered_json::array();
  // Keyed by number because file names sort as text, where "10.json" comes before "2.json".
  // Walking the map later puts levels in ascending gid, with each level's boards kept together in
  // their source order.
  std::map<int, std::pair<ordered_json, ordered_json>> byGid;
  for (const auto& f : SortedFiles(dir / "levels", "")) {
    ordered_json lvl, maps = ordered_json::array();
    LevelSourceToRecords(ReadJson(f), lvl, maps, f.string());
    const int gid = lvl["gid"].get<int>();
    // Without this check the assignment below would silently replace the earlier level.
    if (byGid.count(gid)) throw SourceError(f.string() + ": level " + std::to_string(gid) + " is defined twice");
    byGid[gid] = {std::move(lvl), std::move(maps)};
  }
  for (auto& [gid, rec] : byGid) {
    t.levelData.push_back(std::move(rec.first));
    for (auto& m : rec.second) t.mapData.push_back(std::move(m));
  }
  for (const auto& f : SortedFiles(dir / "lang", "Lang")) {
    auto rows = ReadJson(f);
    if (!rows.is_array()) throw SourceError(f.string() + ": expected an array of language rows");
    // Drops the four letters of "Lang", which the prefix filter guarantees are there: LangEN.json
    // is stored under "EN".
    t.lang[f.stem().string().substr(4)] = std::move(rows);
  }
  return t;
}

}  // namespace zoble::tools
