/*
 * Holds the quick sheet reader, TextSheet::Parse, to the result of a slower reader built here on a
 * whole JSON document. ExpectSameSheet gives one text to both and compares the success flag, the
 * two names and the cells row by row. It runs over the packaged sheets and over a list of odd or
 * broken texts. No expected values are written down, so a case passes when the two readers agree,
 * even if they agree that the text cannot be read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/RecordJson.h"
#include "data/TextSheets.h"
#include "foundation/Utils.h"
#include "support/Harness.h"

namespace zoble::test {
namespace {

// The reference reader and the comparison both go through this list, so a column left out of it is
// neither filled nor checked.
constexpr const char* kCells[] = {"key", "en", "kr", "jp", "fr", "it", "de", "es", "ru", "id", "pt",
                                  "ar",  "cn", "tw", "th", "fi", "nl", "tr", "vi", "uk", "pl"};

// What the sheets read as through a whole JSON document: the measure the quick reader is held to.
bool ReadAsDocument(const std::string& text, TextSheet& out) {
  out = TextSheet{};
  try {
    const json j = json::parse(text);
    if (!j.is_object()) return false;
    recordjson::Read(j, "SheetName", out.SheetName);
    recordjson::Read(j, "WorksheetName", out.WorksheetName);
    auto it = j.find("dataArray");
    // A missing or null dataArray is a sheet without rows and counts as read; a value of another
    // kind is a failure. Names read before that failure stay in out, and the comparison covers
    // them.
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_array()) return false;
    for (const auto& r : *it) {
      TextSheetRow row;
      // Column() hands out a const reference. Writing through the cast is allowed because row
      // itself is not const, as long as the reference is to the row's own text.
      for (const char* c : kCells) recordjson::Read(r, c, const_cast<std::string&>(row.Column(c)));
      out.dataArray.push_back(std::move(row));
    }
    return true;
  } catch (const std::exception&) {
    // An exception can come after some rows were added, so the sheet is blanked: a text that
    // throws leaves nothing half read.
    out = TextSheet{};
    return false;
  }
}

void ExpectSameSheet(const std::string& text, const std::string& what) {
  TextSheet quick, document;
  const bool read = quick.Parse(text);
  // The assertion returns from this helper alone, so the cases after a failing one still run. When
  // both readers refuse a text, what they left behind is compared too.
  ASSERT_EQ(read, ReadAsDocument(text, document)) << what;
  EXPECT_EQ(quick.SheetName, document.SheetName) << what;
  EXPECT_EQ(quick.WorksheetName, document.WorksheetName) << what;
  ASSERT_EQ(quick.dataArray.size(), document.dataArray.size()) << what;
  for (size_t i = 0; i < quick.dataArray.size(); ++i)
    for (const char* c : kCells)
      EXPECT_EQ(quick.dataArray[i].Column(c), document.dataArray[i].Column(c)) << what << ", row " << i << ", " << c;
}

TEST(TextSheetReader, ThePackagedSheetsReadAsTheirJsonDocumentsSay) {
  Harness h;
  for (const char* path : {TextSheets::CommonPath, TextSheets::GamePath, TextSheets::AgeGatePath}) {
    const std::string text = Utils::GetResourcesStringFile(path);
    // An empty text would be refused by both readers and pass as agreement, hiding a sheet that
    // was not found.
    ASSERT_FALSE(text.empty()) << path;
    ExpectSameSheet(text, path);
  }
}

TEST(TextSheetReader, EscapesOddShapesAndBrokenTextsReadAsTheJsonDocumentSays) {
  // A new case needs just a label and a text, as the document reader supplies the answer.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"plain escapes", R"({"dataArray":[{"key":"K","en":"a\"b\\c\/d\n\te\r\b\f"}]})"},
      {"\\u escapes and a surrogate pair", R"({"dataArray":[{"key":"K","en":"\u00e9\ud83d\ude00"}]})"},
      {"a lone surrogate", R"({"dataArray":[{"key":"K","en":"\udc00"}]})"},
      {"an unknown escape", R"({"dataArray":[{"key":"K","en":"\q"}]})"},
      {"the last of a repeated cell counts, a null too", R"({"dataArray":[{"key":"K","en":"x","en":null,"kr":"y","kr":"z"}]})"},
      {"a repeated sheet name", R"({"SheetName":"a","SheetName":null,"WorksheetName":"w"})"},
      {"rows that are not objects", R"({"dataArray":[1,"x",null,[]]})"},
      {"a number in a cell", R"({"dataArray":[{"key":"K","en":5}]})"},
      {"an unknown member of any kind", R"({"x":{"y":[1,2.5e3,true]},"dataArray":[{"key":"K","zz":{"a":1}}]})"},
      {"rows given twice", R"({"dataArray":[{"key":"A"}],"dataArray":[{"key":"B"}]})"},
      {"no rows", R"({"dataArray":null,"SheetName":"s"})"},
      {"rows not an array", R"({"dataArray":"rows"})"},
      {"an empty object", "{}"},
      {"white space everywhere", " \r\n\t{ \"dataArray\" : [ { \"key\" : \"K\" , \"en\" : \"E\" } ] } \n"},
      {"text after the object", R"({"dataArray":[]} x)"},
      {"not an object", R"(["key"])"},
      {"cut short", R"({"dataArray":[{"key":"K","en":"E)"},
      {"Korean, Chinese and an emoji", "{\"dataArray\":[{\"key\":\"K\",\"kr\":\"새 레벨!\",\"cn\":\"新关卡\",\"en\":\"\xF0\x9F\x98\x80\"}]}"},
      {"an overlong encoding", "{\"dataArray\":[{\"key\":\"K\",\"en\":\"\xC0\xAF\"}]}"},
      {"an encoded surrogate", "{\"dataArray\":[{\"key\":\"K\",\"en\":\"\xED\xA0\x80\"}]}"},
      {"a sequence cut short", "{\"dataArray\":[{\"key\":\"K\",\"en\":\"\xE6\x96\"}]}"},
      {"a byte order mark", "\xEF\xBB\xBF{\"dataArray\":[{\"key\":\"K\"}]}"},
      {"a raw line break in a text", "{\"dataArray\":[{\"key\":\"K\",\"en\":\"a\nb\"}]}"},
      {"a trailing comma", R"({"dataArray":[{"key":"K"},]})"},
      {"nothing", ""},
  };
  for (const auto& [what, text] : cases) ExpectSameSheet(text, what);
}

}  // namespace
}  // namespace zoble::test
