#pragma once
// A light XML reader with path queries, and an XML string table built on it. Each element becomes a
// node table: "_name" (tag), "_text" (its text), "@" + attribute name (value), and every child tag
// name mapped to the list of those children in document order.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zoble {

class XMLNode;

/// An ordered list of element nodes.
class XMLNodeList {
 public:
  /// Appends and returns the new count.
  size_t Push(std::shared_ptr<XMLNode> node);
  /// Removes and returns the last item (none when empty).
  std::shared_ptr<XMLNode> Pop();
  size_t Count() const { return items.size(); }
  const XMLNode* At(size_t i) const { return i < items.size() ? items[i].get() : nullptr; }

  std::vector<std::shared_ptr<XMLNode>> items;
};

/// What a path reaches: nothing, a node, a list or a text.
using XMLObject = std::variant<std::monostate, const XMLNode*, const XMLNodeList*, const std::string*>;

class XMLNode {
 public:
  /// A key's value: a text (name, text, attribute) or a list of children.
  using Value = std::variant<std::string, std::shared_ptr<XMLNodeList>>;
  std::map<std::string, Value> table;

  /// Walks a path split at ">", alternately a key of a node and an index into a list
  /// ("table>0>StrIndex"); nothing when a step is missing.
  XMLObject GetObject(const std::string& path) const;
  const XMLNode* GetNode(const std::string& path) const;
  const XMLNodeList* GetNodeList(const std::string& path) const;
  std::optional<std::string> GetValue(const std::string& path) const;
};

class XMLParser {
 public:
  static constexpr char SLASH = '/', SPACE = ' ', DASH = '-', EQUALS = '=', EXCLAMATION = '!', GT = '>', LT = '<',
                        QMARK = '?', QUOTE = '"', QUOTE2 = '\'', SQR = ']';

  /// The root node of an XML text: no name, empty text, the top elements under their names. A text
  /// that is not well-formed XML gives an empty root.
  static std::shared_ptr<XMLNode> Parse(const std::string& content);
  /// The text with every attribute written without a value (`<a b>`) given the value "true", so that it
  /// holds true; comments, CDATA sections, declarations and quoted values are copied unchanged.
  static std::string WithValuelessAttributes(const std::string& text);
};

enum class LanguageCode { en = 0, kr = 1, jp = 2, ch = 3, de = 4, fr = 5, ru = 6 };
/// The XML tag of a language's text.
const char* LanguageCodeName(LanguageCode code);

struct StringData {
  std::string m_strData;
  std::string m_strIndex;
};

class StringDataTable {
 public:
  std::map<std::string, StringData> m_Table;

  /// Reads the packaged text resource and fills the table from it.
  bool Load(const std::string& resourceName, LanguageCode code);
  /// False for an empty text; otherwise fills the table ("table>0>StrIndex" rows, the first row of a
  /// key wins) and gives true.
  bool LoadXML(const std::string& xml, LanguageCode code);
  /// The row of a key, if there is one.
  bool LookupData(const std::string& key, StringData& out) const;
};

}  // namespace zoble
