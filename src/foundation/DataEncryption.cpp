/*
 * Encrypts text with AES-256-ECB into Base64 and turns it back. EncryptString passes the text
 * through RunCipher and Base64Encode; DecryptString takes the reverse path and ends by repairing
 * invalid UTF-8. Failures on the way back travel up as an empty optional, while a failed
 * encryption yields an empty string. Nothing is kept between calls.
 */
#include "foundation/DataEncryption.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

#include "CipherKey.inc"

namespace zoble {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Built at compile time from kAlphabet: 'B' maps to 1, and -1 marks bytes outside the alphabet.
// That includes '=', which the decoder must handle before its lookup.
constexpr std::array<signed char, 256> MakeDecodeTable() {
  std::array<signed char, 256> t{};
  for (auto& v : t) v = -1;
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  return t;
}
constexpr auto kDecode = MakeDecodeTable();

// Lets CtxPtr free the context on every return path of RunCipher.
struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// Runs AES-256-ECB with PKCS#7 padding in one direction; nothing when OpenSSL reports a failure
// (for decryption that is a length that is not whole blocks or a bad padding).
std::optional<std::string> RunCipher(std::string_view in, bool encrypt) {
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  // ECB uses no initialisation vector, hence the null argument after the key.
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, kCipherKeyBytes, nullptr, encrypt ? 1 : 0) != 1)
    return std::nullopt;
  EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
  // Padding adds 1 to 16 bytes on encryption, so one extra block is enough: 5 bytes become 16, and
  // 16 become 32.
  std::string out(in.size() + 16, '\0');
  int len1 = 0, len2 = 0;
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), dst, &len1, reinterpret_cast<const unsigned char*>(in.data()),
                       static_cast<int>(in.size())) != 1)
    return std::nullopt;
  // The final call adds or checks the padding and writes after the first len1 bytes. For a 5-byte
  // text len1 is 0 and len2 is 16, and the resize trims the 21-byte buffer to 16.
  if (EVP_CipherFinal_ex(ctx.get(), dst + len1, &len2) != 1) return std::nullopt;
  out.resize(static_cast<std::size_t>(len1 + len2));
  return out;
}

// Decoded bytes become text the way a UTF-8 decoder does it: invalid sequences turn into U+FFFD
// instead of failing.
std::string SanitizeUtf8(std::string s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t i = 0;
  auto seqLen = [&](std::size_t at) -> std::size_t {
    unsigned char c = p[at];
    if (c < 0x80) return 1;
    std::size_t len;
    unsigned int cp;
    if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
    else return 0;
    if (at + len > n) return 0;
    for (std::size_t k = 1; k < len; ++k) {
      if ((p[at + k] & 0xC0) != 0x80) return 0;
      cp = (cp << 6) | (p[at + k] & 0x3F);
    }
    // Rejects overlong forms, surrogates and values above U+10FFFF. E2 82 AC gives 0x20AC and
    // passes; E0 80 80 gives 0 and fails.
    if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
      return 0;
    return len;
  };
  // Finds the valid prefix first, so text that is valid throughout is returned without being
  // rebuilt.
  for (; i < n; ++i) {
    std::size_t l = seqLen(i);
    if (l == 0) break;
    i += l - 1;
  }
  if (i == n) return s;
  std::string out(s, 0, i);
  while (i < n) {
    std::size_t l = seqLen(i);
    // Moves on by a single byte, so a sequence cut off after E2 82 at the end becomes two
    // replacement characters.
    if (l == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(s, i, l);
      i += l;
    }
  }
  return out;
}

}  // namespace

std::string DataEncryption::Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes are packed into 24 bits and read as four 6-bit indexes: "Man" becomes "TWFu".
    unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  // A lone last byte fills two characters, the second padded with zero bits: "M" becomes "TQ==".
  if (rest == 1) {
    unsigned v = p[i] << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    unsigned v = (p[i] << 16) | (p[i + 1] << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::string> DataEncryption::Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      unsigned char c = static_cast<unsigned char>(text[i + k]);
      if (c == '=') {
        // Padding only in the last two places of the last group, and nothing after it.
        if (!last || k < 2) return std::nullopt;
        ++pad;
        v[k] = 0;
      } else {
        if (pad > 0) return std::nullopt;
        v[k] = kDecode[c];
        if (v[k] < 0) return std::nullopt;
      }
    }
    unsigned w = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out += static_cast<char>((w >> 16) & 0xFF);
    // Each '=' stands for one byte less: "TWE=" gives two bytes and "TQ==" gives one.
    if (pad < 2) out += static_cast<char>((w >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(w & 0xFF);
  }
  return out;
}

std::string DataEncryption::EncryptString(std::string_view text) {
  auto cipher = RunCipher(text, true);
  // Even an empty text encrypts to one block of padding, 24 Base64 characters, so an empty result
  // means the cipher failed.
  return cipher ? Base64Encode(*cipher) : std::string();
}

std::optional<std::string> DataEncryption::DecryptString(std::string_view text) {
  // Handled before the cipher, which would reject zero bytes for lack of a padding block.
  if (text.empty()) return std::string();
  if (text.size() % 4 != 0) return std::nullopt;
  auto bytes = Base64Decode(text);
  if (!bytes) return std::nullopt;
  auto plain = RunCipher(*bytes, false);
  if (!plain) return std::nullopt;
  return SanitizeUtf8(std::move(*plain));
}

}  // namespace zoble
