#include "data/TextSheets.h"

#include "data/RecordJson.h"
#include "engine/Log.h"
#include "foundation/Utils.h"

namespace zoble {

namespace {

// A reader for the shape the packaged sheets have: one object whose values are strings, and whose
// "dataArray" is an array of objects of strings (or nulls). It reads them several times faster than a
// document tree does and gives the same rows; anything else it leaves to the full JSON parser, which
// also judges every text that is not well formed (a \u escape, a number, a stray byte...).
class SheetReader {
 public:
  explicit SheetReader(const std::string& text) : p_(text.data()), end_(text.data() + text.size()) {}

  // True when the whole text was read into `sheet`; false when the full parser must decide.
  bool Read(TextSheet& sheet) {
    Space();
    if (!Take('{')) return false;
    bool sawRows = false;
    if (Space(), Take('}')) return Done();
    for (;;) {
      std::string key;
      if (!Space() || !String(key) || !Space() || !Take(':') || !Space()) return false;
      if (key == "dataArray") {
        if (sawRows) return false;
        sawRows = true;
        if (!Null() && !Rows(sheet.dataArray)) return false;
      } else {
        std::string value;
        const bool isNull = Null();
        if (!isNull && !String(value)) return false;
        // The last of a repeated key counts, a null one too.
        if (key == "SheetName") sheet.SheetName = std::move(value);
        if (key == "WorksheetName") sheet.WorksheetName = std::move(value);
      }
      Space();
      if (Take(',')) continue;
      if (Take('}')) return Done();
      return false;
    }
  }

 private:
  bool Done() {
    Space();
    return p_ == end_;
  }
  bool Space() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    return true;
  }
  bool Take(char c) {
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }
  bool Null() {
    if (end_ - p_ < 4 || std::string_view(p_, 4) != "null") return false;
    p_ += 4;
    return true;
  }
  bool Rows(std::vector<TextSheetRow>& rows) {
    if (!Take('[')) return false;
    if (Space(), Take(']')) return true;
    for (;;) {
      Space();
      TextSheetRow row;
      if (!Row(row)) return false;
      rows.push_back(std::move(row));
      Space();
      if (Take(',')) continue;
      return Take(']');
    }
  }
  bool Row(TextSheetRow& row) {
    if (!Take('{')) return false;
    if (Space(), Take('}')) return true;
    std::string key, value;
    for (;;) {
      if (!Space() || !String(key) || !Space() || !Take(':') || !Space()) return false;
      // A null cell reads as no text, also where it repeats a key given before (the last one counts).
      value.clear();
      if (!Null() && !String(value)) return false;
      if (std::string* cell = Cell(row, key)) *cell = value;
      Space();
      if (Take(',')) continue;
      return Take('}');
    }
  }
  // The cell of a row a key names; nullptr for a key that is no column.
  static std::string* Cell(TextSheetRow& row, const std::string& key) {
    static constexpr std::pair<const char*, std::string TextSheetRow::*> kLanguages[] = {
        {"en", &TextSheetRow::en}, {"kr", &TextSheetRow::kr}, {"jp", &TextSheetRow::jp}, {"fr", &TextSheetRow::fr},
        {"it", &TextSheetRow::it}, {"de", &TextSheetRow::de}, {"es", &TextSheetRow::es}, {"ru", &TextSheetRow::ru},
        {"id", &TextSheetRow::id}, {"pt", &TextSheetRow::pt}, {"ar", &TextSheetRow::ar}, {"cn", &TextSheetRow::cn},
        {"tw", &TextSheetRow::tw}, {"th", &TextSheetRow::th}, {"fi", &TextSheetRow::fi}, {"nl", &TextSheetRow::nl},
        {"tr", &TextSheetRow::tr}, {"vi", &TextSheetRow::vi}, {"uk", &TextSheetRow::uk}, {"pl", &TextSheetRow::pl}};
    if (key == "key") return &row.key;
    if (key.size() != 2) return nullptr;
    for (const auto& [name, field] : kLanguages)
      if (key[0] == name[0] && key[1] == name[1]) return &(row.*field);
    return nullptr;
  }
  // A string with the plain escapes; the bytes must be UTF-8 as the full parser accepts it.
  bool String(std::string& out) {
    out.clear();
    if (!Take('"')) return false;
    const char* run = p_;
    for (;;) {
      if (p_ == end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        out.append(run, p_);
        ++p_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        out.append(run, p_);
        if (++p_ == end_) return false;
        switch (*p_) {
          case '"': out += '"'; break;
          case '\\': out += '\\'; break;
          case '/': out += '/'; break;
          case 'b': out += '\b'; break;
          case 'f': out += '\f'; break;
          case 'n': out += '\n'; break;
          case 'r': out += '\r'; break;
          case 't': out += '\t'; break;
          default: return false;  // \u and anything else: the full parser
        }
        run = ++p_;
        continue;
      }
      if (c < 0x80) {
        ++p_;
        continue;
      }
      if (!Utf8()) return false;
    }
  }
  // One multi-byte UTF-8 sequence, with the ranges the full parser allows.
  bool Utf8() {
    const auto c = static_cast<unsigned char>(*p_);
    unsigned char lo = 0x80, hi = 0xBF;
    int more = 0;
    if (c >= 0xC2 && c <= 0xDF) more = 1;
    else if (c == 0xE0) more = 2, lo = 0xA0;
    else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) more = 2;
    else if (c == 0xED) more = 2, hi = 0x9F;
    else if (c == 0xF0) more = 3, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) more = 3;
    else if (c == 0xF4) more = 3, hi = 0x8F;
    else return false;
    if (end_ - p_ <= more) return false;
    for (int i = 1; i <= more; ++i) {
      const auto b = static_cast<unsigned char>(p_[i]);
      if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) return false;
    }
    p_ += more + 1;
    return true;
  }

  const char* p_;
  const char* end_;
};

}  // namespace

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
  if (SheetReader(text).Read(*this)) return true;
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
