// The light XML reader, its path queries, the XML string table and the FTP uploader's addresses.
#include <gtest/gtest.h>

#include "data/FtpUploader.h"
#include "data/XmlData.h"

namespace zoble {
namespace {

// Shared by the path test and the string table test, which rely on its order: HELLO stands in rows
// 0 and 2, row 1 has markup characters in CDATA, and row 3 has no language cell.
const char* kTable = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- rows of texts -->
<table>
  <StrIndex><Index>HELLO</Index><en>Hello</en><kr>An-nyeong</kr></StrIndex>
  <StrIndex><Index>CODE</Index><en><![CDATA[a < b > c]]></en></StrIndex>
  <StrIndex><Index>HELLO</Index><en>Second hello</en></StrIndex>
  <StrIndex><Index>EMPTY</Index></StrIndex>
</table>)";

// A path goes name, index, name, index, and may end in _text, _name or an attribute marked with @.
// So table>0>StrIndex>1>en>0>_text is the first table, its second StrIndex, that row's first en,
// and the text in it.
TEST(Xml, PathsWalkKeysAndIndexesAlternately) {
  auto root = XMLParser::Parse(kTable);
  // The node returned by Parse sits above the document element, which is why paths begin with
  // table and why its own text is blank.
  EXPECT_EQ(root->GetValue("_text").value_or("?"), "");
  ASSERT_NE(root->GetNodeList("table"), nullptr);
  const XMLNodeList* rows = root->GetNodeList("table>0>StrIndex");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->Count(), 4u);
  EXPECT_EQ(root->GetValue("table>0>StrIndex>0>Index>0>_text").value_or(""), "HELLO");
  EXPECT_EQ(root->GetValue("table>0>StrIndex>1>en>0>_text").value_or(""), "a < b > c") << "CDATA keeps < and >";
  EXPECT_EQ(root->GetValue("table>0>StrIndex>0>_name").value_or(""), "StrIndex");
  // Missing steps give nothing.
  for (const char* missing : {"nothing>0>_text", "table>1", "table>0>StrIndex>9>Index", "table>x", "table>0>_text>0",
                              "table>0>StrIndex>-1"})
    EXPECT_FALSE(root->GetValue(missing).has_value()) << missing;
  // Row 3 is the EMPTY row, which has no en element to find.
  EXPECT_EQ(root->GetNode("table>0>StrIndex>3>en"), nullptr);
}

TEST(Xml, AttributesInEitherQuoteAndMalformedInput) {
  auto root = XMLParser::Parse(R"(<a one="1" two='2'><b/>text<b c="x"/></a>)");
  EXPECT_EQ(root->GetValue("a>0>@one").value_or(""), "1");
  EXPECT_EQ(root->GetValue("a>0>@two").value_or(""), "2");
  EXPECT_EQ(root->GetValue("a>0>_text").value_or(""), "text");
  // Siblings of one name share a list in document order, even with text between them, so index 1
  // is the b that carries the attribute.
  EXPECT_EQ(root->GetNodeList("a>0>b")->Count(), 2u);
  EXPECT_EQ(root->GetValue("a>0>b>1>@c").value_or(""), "x");
  // Parse must return a node even for malformed or empty input, since r is used without a null
  // check. An unclosed tag late in the text discards what came before it: no list for a is left.
  for (const char* bad : {"<a><b></a>", "<a", "", "plain text", "<a></b>"}) {
    auto r = XMLParser::Parse(bad);
    EXPECT_EQ(r->GetNodeList("a"), nullptr) << bad;
    EXPECT_EQ(r->GetValue("_text").value_or("?"), "") << bad;
  }
  // The nesting is well formed, so the refusal is due to depth alone. It covers the whole text and
  // does not keep the outer levels.
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<d>";
  for (int i = 0; i < 5000; ++i) deep += "</d>";
  EXPECT_EQ(XMLParser::Parse(deep)->GetNodeList("d"), nullptr) << "too deep to walk";
}

TEST(Xml, AnAttributeWithoutAValueHoldsTrue) {
  // Bare names are placed where they are easy to miss: before a quoted value, between two, right
  // before '>' and right before '/>'. The spaces around '=' in c check that d is not taken for a
  // bare name.
  auto root = XMLParser::Parse(R"(<a hidden one="x y" locked two='>' last><b checked/><c d = "1" e/></a>)");
  EXPECT_EQ(root->GetValue("a>0>@hidden").value_or(""), "true");
  EXPECT_EQ(root->GetValue("a>0>@locked").value_or(""), "true");
  EXPECT_EQ(root->GetValue("a>0>@last").value_or(""), "true");
  EXPECT_EQ(root->GetValue("a>0>@one").value_or(""), "x y");
  EXPECT_EQ(root->GetValue("a>0>@two").value_or(""), ">") << "a quoted '>' does not end the tag";
  EXPECT_EQ(root->GetValue("a>0>b>0>@checked").value_or(""), "true");
  EXPECT_EQ(root->GetValue("a>0>c>0>@d").value_or(""), "1");
  EXPECT_EQ(root->GetValue("a>0>c>0>@e").value_or(""), "true");
  // Text, comments, CDATA and declarations that look like tags are left alone.
  const std::string kept = R"(<?xml version="1.0"?><!-- <x y> --><a>1 &lt; 2 <![CDATA[<p q>]]></a> < 3)";
  // The stray "< 3" after the root is not well-formed XML, so this text goes only through the
  // rewriting step; the next line parses a smaller one.
  EXPECT_EQ(XMLParser::WithValuelessAttributes(kept), kept);
  EXPECT_EQ(XMLParser::Parse(R"(<a><![CDATA[<p q>]]></a>)")->GetValue("a>0>_text").value_or(""), "<p q>");
  // An unquoted value stays malformed.
  EXPECT_EQ(XMLParser::Parse("<a b=c></a>")->GetNodeList("a"), nullptr);
}

TEST(Xml, NodeListPushAndPop) {
  XMLNodeList list;
  // Push returns the count after adding, and Pop takes from the end. Popping an empty list gives
  // null.
  EXPECT_EQ(list.Push(std::make_shared<XMLNode>()), 1u);
  auto second = std::make_shared<XMLNode>();
  EXPECT_EQ(list.Push(second), 2u);
  EXPECT_EQ(list.Pop(), second);
  EXPECT_EQ(list.Count(), 1u);
  list.Pop();
  EXPECT_EQ(list.Pop(), nullptr);
}

TEST(Xml, StringTableFirstRowOfAKeyWins) {
  StringDataTable table;
  EXPECT_FALSE(table.LoadXML("", LanguageCode::en));
  ASSERT_TRUE(table.LoadXML(kTable, LanguageCode::en));
  StringData row;
  ASSERT_TRUE(table.LookupData("HELLO", row));
  EXPECT_EQ(row.m_strData, "Hello");
  EXPECT_EQ(row.m_strIndex, "HELLO");
  // A row without a cell for the language is still found, with an empty text, unlike an unknown
  // key. As row is reused, the lookup must also overwrite the "Hello" left in it.
  ASSERT_TRUE(table.LookupData("EMPTY", row));
  EXPECT_EQ(row.m_strData, "");
  EXPECT_FALSE(table.LookupData("NONE", row));

  StringDataTable korean;
  ASSERT_TRUE(korean.LoadXML(kTable, LanguageCode::kr));
  // The second HELLO row has no kr cell, so if a later row replaced the first, this text would be
  // lost.
  ASSERT_TRUE(korean.LookupData("HELLO", row));
  EXPECT_EQ(row.m_strData, "An-nyeong");
  EXPECT_STREQ(LanguageCodeName(LanguageCode::ru), "ru");
}

TEST(FtpUpload, AddressesAndRefusals) {
  // The last part of the local path becomes the remote name. An empty directory, as in the next
  // case, must not leave a double slash.
  EXPECT_EQ(FtpUploader::TargetUrl("/tmp/dir/log.txt", "127.0.0.1:2121", "uploads"),
            "ftp://127.0.0.1:2121/uploads/log.txt");
  EXPECT_EQ(FtpUploader::TargetUrl("log.txt", "files.example", ""), "ftp://files.example/log.txt");
  EXPECT_TRUE(FtpUploader::IsLoopbackHost("localhost:21"));
  EXPECT_TRUE(FtpUploader::IsLoopbackHost("[::1]:21"));
  // A loopback address at the start of a longer name does not count; the host has to match whole
  // once the port is set aside.
  EXPECT_FALSE(FtpUploader::IsLoopbackHost("127.0.0.1.example"));
  EXPECT_FALSE(FtpUploader::Upload("/no/such/file", "127.0.0.1:1", "u", "p", "")) << "missing file";
  // __FILE__ stands for a file that exists where the tests were built, so the refusal is due to
  // the address and not to a missing file.
  EXPECT_FALSE(FtpUploader::Upload(__FILE__, "user:pw@127.0.0.1:1", "u", "p", "")) << "credentials only as arguments";
  EXPECT_FALSE(FtpUploader::Upload(__FILE__, "127.0.0.1:1", "u", "p", "")) << "nothing listens there";
}

}  // namespace
}  // namespace zoble
