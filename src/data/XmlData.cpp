/*
 * Parses XML text into a tree of XMLNode and XMLNodeList objects, which is queried with '>'
 * separated paths, and fills a string table for one language from it. StringDataTable::Load passes
 * the text to LoadXML, which has XMLParser::Parse repair valueless attributes, run pugixml and
 * copy the result with Fill. Child elements are stored as a list under their name even when there
 * is only one, so paths alternate between names and indexes. Lookups return raw pointers into the
 * tree, valid only while the tree lives and is not changed.
 */
#include "data/XmlData.h"

#include <pugixml.hpp>

#include "engine/Files.h"

namespace zoble {

// Returns the new count, not the index: the first push gives 1.
size_t XMLNodeList::Push(std::shared_ptr<XMLNode> node) {
  items.push_back(std::move(node));
  return items.size();
}

std::shared_ptr<XMLNode> XMLNodeList::Pop() {
  if (items.empty()) return nullptr;
  // The pointer is copied first because pop_back destroys the list's own copy.
  auto last = items.back();
  items.pop_back();
  return last;
}

// Walks one step at a time from this node. In "table>0>StrIndex", "table" gives a list, "0" its
// first element and "StrIndex" the list of rows in it. Any step that cannot be followed gives
// monostate.
XMLObject XMLNode::GetObject(const std::string& path) const {
  XMLObject at = this;
  size_t start = 0;
  // The last step ends at path.size(), which moves start one past it and stops the loop. With <=,
  // an empty path or one ending in '>' still looks up an empty step.
  while (start <= path.size()) {
    const size_t end = std::min(path.find('>', start), path.size());
    const std::string step = path.substr(start, end - start);
    if (auto* const* node = std::get_if<const XMLNode*>(&at)) {
      auto it = (*node)->table.find(step);
      if (it == (*node)->table.end()) return std::monostate{};
      if (auto* text = std::get_if<std::string>(&it->second))
        at = text;
      else
        at = static_cast<const XMLNodeList*>(std::get<std::shared_ptr<XMLNodeList>>(it->second).get());
    } else if (auto* const* list = std::get_if<const XMLNodeList*>(&at)) {
      // Nine digits at most keep std::stoul from throwing on text or overflow; signs and spaces
      // are refused as well.
      if (step.empty() || step.size() > 9 || step.find_first_not_of("0123456789") != std::string::npos)
        return std::monostate{};
      const XMLNode* item = (*list)->At(static_cast<size_t>(std::stoul(step)));
      if (item == nullptr) return std::monostate{};
      at = item;
    } else {
      return std::monostate{};  // a text has no further steps
    }
    start = end + 1;
  }
  return at;
}

// Null means either that the path leads nowhere or that it ends on a list or a text, as "table"
// does where "table>0" gives a node.
const XMLNode* XMLNode::GetNode(const std::string& path) const {
  auto o = GetObject(path);
  auto* p = std::get_if<const XMLNode*>(&o);
  return p ? *p : nullptr;
}

const XMLNodeList* XMLNode::GetNodeList(const std::string& path) const {
  auto o = GetObject(path);
  auto* p = std::get_if<const XMLNodeList*>(&o);
  return p ? *p : nullptr;
}

// Returns a copy, which may outlive the tree. An existing but empty text gives "", not nullopt.
std::optional<std::string> XMLNode::GetValue(const std::string& path) const {
  auto o = GetObject(path);
  if (auto* p = std::get_if<const std::string*>(&o)) return **p;
  return std::nullopt;
}

namespace {

// Deep documents are refused rather than walked on an unbounded stack.
constexpr int kMaxDepth = 256;

// Copies the children of element into node and recurses for each child element. Direct text pieces
// are joined, so "a<b>x</b>c" yields "ac" for the outer element and "x" for b. False means the
// depth limit was hit and leaves node partly filled.
bool Fill(XMLNode& node, const pugi::xml_node& element, int depth) {
  if (depth > kMaxDepth) return false;
  std::string text;
  for (const pugi::xml_node& child : element.children()) {
    switch (child.type()) {
      case pugi::node_pcdata:
      case pugi::node_cdata:
        text += child.value();
        break;
      case pugi::node_element: {
        auto made = std::make_shared<XMLNode>();
        made->table["_name"] = std::string(child.name());
        // The "@" prefix keeps an attribute apart from a child element of the same name, since an
        // element name cannot start with it.
        for (const pugi::xml_attribute& a : child.attributes())
          made->table[std::string("@") + a.name()] = std::string(a.value());
        if (!Fill(*made, child, depth + 1)) return false;
        auto& slot = node.table[child.name()];
        // The first child of a name creates the list; later ones are appended, so indexes follow
        // document order.
        if (!std::holds_alternative<std::shared_ptr<XMLNodeList>>(slot))
          slot = std::make_shared<XMLNodeList>();
        std::get<std::shared_ptr<XMLNodeList>>(slot)->Push(std::move(made));
        break;
      }
      default:  // comments, declarations and processing instructions are skipped
        break;
    }
  }
  node.table["_text"] = text;
  return true;
}

// Bytes from 0x80 up count as name characters, so UTF-8 names pass through whole without being
// decoded.
bool NameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}
bool Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Gives attributes without a value the value "true", since pugixml refuses them: <a b c="1"/>
// becomes <a b="true" c="1"/>. Everything else is copied unchanged, and comments, CDATA and
// processing instructions are skipped over so that a '<' inside them is not taken for a tag.
std::string XMLParser::WithValuelessAttributes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const size_t n = text.size();
  size_t i = 0;
  // Copies up to and including the end marker (or to the end of the text).
  auto copyThrough = [&](const char* end) {
    const size_t at = text.find(end, i);
    const size_t stop = at == std::string::npos ? n : at + std::char_traits<char>::length(end);
    out.append(text, i, stop - i);
    i = stop;
  };
  while (i < n) {
    if (text[i] != '<') {
      const size_t next = std::min(text.find('<', i), n);
      out.append(text, i, next - i);
      i = next;
      continue;
    }
    if (text.compare(i, 4, "<!--") == 0) {
      copyThrough("-->");
    } else if (text.compare(i, 9, "<![CDATA[") == 0) {
      copyThrough("]]>");
    } else if (text.compare(i, 2, "<?") == 0) {
      copyThrough("?>");
    } else if (i + 1 < n && (text[i + 1] == '!' || text[i + 1] == '/')) {
      copyThrough(">");
    } else if (i + 1 >= n || !NameChar(text[i + 1]) || (text[i + 1] >= '0' && text[i + 1] <= '9') ||
               text[i + 1] == '-' || text[i + 1] == '.') {
      out += text[i++];  // not a tag: left for the parser to judge
    } else {
      // A start tag: its name, then attributes until '>' or '/>'.
      out += '<';
      ++i;
      while (i < n && NameChar(text[i])) out += text[i++];
      while (i < n && text[i] != '>') {
        if (Space(text[i]) || text[i] == '/') {
          out += text[i++];
          continue;
        }
        if (!NameChar(text[i])) {  // not an attribute: left for the parser to refuse
          out += text[i++];
          continue;
        }
        const size_t nameStart = i;
        while (i < n && NameChar(text[i])) ++i;
        out.append(text, nameStart, i - nameStart);
        // j only looks ahead: if no '=' follows, i stays before the blanks and the outer loop
        // copies them after the inserted value.
        size_t j = i;
        while (j < n && Space(text[j])) ++j;
        if (j < n && text[j] == '=') {
          out.append(text, i, j + 1 - i);
          i = j + 1;
          while (i < n && Space(text[i])) out += text[i++];
          if (i < n && (text[i] == '"' || text[i] == '\'')) {
            const char q = text[i];
            // The quoted value is copied in one piece, so a '>' or '/' inside it does not end the
            // tag.
            const size_t close = text.find(q, i + 1);
            const size_t stop = close == std::string::npos ? n : close + 1;
            out.append(text, i, stop - i);
            i = stop;
          }
        } else {
          out += "=\"true\"";
        }
      }
      if (i < n) out += text[i++];
    }
  }
  return out;
}

// Never returns null. The strings are copied out of the pugixml document, so the tree does not
// depend on it after the return.
std::shared_ptr<XMLNode> XMLParser::Parse(const std::string& content) {
  auto root = std::make_shared<XMLNode>();
  pugi::xml_document doc;
  const std::string prepared = WithValuelessAttributes(content);
  const auto result = doc.load_buffer(prepared.data(), prepared.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result || !Fill(*root, doc, 0)) {
    // Fill may have stopped halfway; clearing gives callers an empty tree instead of a partial
    // one.
    root->table.clear();
  }
  root->table["_text"] = std::string();
  return root;
}

const char* LanguageCodeName(LanguageCode code) {
  static const char* const names[] = {"en", "kr", "jp", "ch", "de", "fr", "ru"};
  const int i = static_cast<int>(code);
  // The bound 7 is the length of names and must grow with it; the order must match the
  // LanguageCode values.
  return i >= 0 && i < 7 ? names[i] : "en";
}

bool StringDataTable::Load(const std::string& resourceName, LanguageCode code) {
  auto text = engine::Resources::LoadText(resourceName);
  // A resource that cannot be loaded becomes an empty text, for which LoadXML returns false.
  return LoadXML(text ? *text : std::string(), code);
}

bool StringDataTable::LoadXML(const std::string& xml, LanguageCode code) {
  if (xml.empty()) return false;
  auto root = XMLParser::Parse(xml);
  const XMLNodeList* rows = root->GetNodeList("table>0>StrIndex");
  // Text without such rows adds nothing and still counts as loaded; only an empty text gives
  // false.
  if (rows == nullptr) return true;
  // For the code named "kr" this is "kr>0>_text": the text of the row's first kr element.
  const std::string textPath = std::string(LanguageCodeName(code)) + ">0>_text";
  for (const auto& row : rows->items) {
    StringData data;
    data.m_strIndex = row->GetValue("Index>0>_text").value_or(std::string());
    data.m_strData = row->GetValue(textPath).value_or(std::string());
    // emplace keeps the entry already present, so the first row of a repeated index wins, also
    // across several loads, as the table is not cleared here.
    m_Table.emplace(data.m_strIndex, std::move(data));
  }
  return true;
}

// On a miss, out is left as it was.
bool StringDataTable::LookupData(const std::string& key, StringData& out) const {
  auto it = m_Table.find(key);
  if (it == m_Table.end()) return false;
  out = it->second;
  return true;
}

}  // namespace zoble
