/*
 * Converts command text between forms (UTF-8 to UTF-16 bytes, request JSON to form fields, zipped
 * or padded replies to plain text) and supplies the base addresses.
 */
#include "net/WebCommand.h"

#include <cctype>

#include "data/GlobalSetting.h"
#include "net/HttpClient.h"
#include "net/NetworkManager.h"

namespace zoble {

std::vector<uint8_t> WebCommandBase::GetBytes(const std::string& utf8) {
  std::vector<uint8_t> out;
  // Decode UTF-8 to code points, then write UTF-16 code units low byte first.
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = c;
    int extra = 0;
    // The lead byte gives the number of bytes that follow and the top bits of the code point: F0
    // 9F 98 80 starts as 0 with three more to come and ends as 0x1F600.
    if (c >= 0xF0) cp = c & 0x07, extra = 3;
    else if (c >= 0xE0) cp = c & 0x0F, extra = 2;
    else if (c >= 0xC0) cp = c & 0x1F, extra = 1;
    ++i;
    for (int k = 0; k < extra && i < utf8.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    auto unit = [&](uint32_t u) {
      out.push_back(static_cast<uint8_t>(u & 0xFF));
      out.push_back(static_cast<uint8_t>((u >> 8) & 0xFF));
    };
    if (cp >= 0x10000) {
      cp -= 0x10000;
      // A surrogate pair: 0x1F600 less 0x10000 is 0xF600, which gives D83D and DE00, stored as 3D
      // D8 00 DE.
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> WebCommandBase::FormFields() const {
  std::vector<std::pair<std::string, std::string>> fields;
  if (RequestString.empty()) return fields;
  try {
    const ordered_json j = ordered_json::parse(RequestString);
    if (!j.is_object()) return fields;
    for (const auto& [k, v] : j.items()) {
      if (v.is_null()) continue;
      // Strings go in without their JSON quotes; the number 5 becomes the text 5 through dump.
      fields.emplace_back(k, v.is_string() ? v.get<std::string>() : v.dump());
    }
  } catch (const std::exception&) {
    fields.clear();
  }
  return fields;
}

std::string NetAddresses::GameURL() {
  auto* nm = NetworkManager::InstanceOrNull();
  return nm ? nm->URL : ZobleGameSettings::GameServerURL();
}

std::string NetAddresses::MapToolURL() {
  auto* nm = NetworkManager::InstanceOrNull();
  return nm ? nm->MapToolURL : ZobleGameSettings::GameServerURL();
}

bool GunzipToString(const std::vector<uint8_t>& bytes, std::string& out) { return net::GunzipBytes(bytes, out); }

// All-blank text gives an empty string, as b stops at e.
std::string TrimText(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

}  // namespace zoble
