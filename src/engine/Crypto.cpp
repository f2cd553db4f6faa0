/*
 * Wraps OpenSSL and zlib for hashing, AES, Base64 and gzip on byte strings held in std::string.
 * Both AES directions share one helper, and the Base64 variants chain it with the text coding:
 * encrypt then encode, decode then decrypt. Nothing is kept between calls. Encryption, decryption,
 * decoding and decompression report failure as nullopt, so an empty string from them is a real
 * result.
 */
#include "engine/Crypto.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <memory>

namespace zoble::engine {

namespace {
// Runs either direction with a 32-byte key. Padding adds 1 to 16 bytes, so 16 bytes of plain text
// become 32 of cipher text, and valid cipher text is never empty and is a multiple of 16.
std::optional<std::string> Aes(const std::string& in, const std::string& key, bool encrypt) {
  if (key.size() != 32) return std::nullopt;
  if (!encrypt && (in.empty() || in.size() % 16 != 0)) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx) return std::nullopt;
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, k, nullptr, encrypt ? 1 : 0) != 1) return std::nullopt;
  EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
  // Leaves room for one block of padding. For 20 bytes the buffer is 36: the update writes 16, the
  // final step 16 more, and the resize cuts it to 32.
  std::string out(in.size() + 16, '\0');
  int n1 = 0, n2 = 0;
  if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n1,
                       reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())) != 1)
    return std::nullopt;
  // Continues at n1, behind the bytes already written. When decrypting, this step checks the
  // padding, so damaged data or a wrong key usually fails here.
  if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n1, &n2) != 1) return std::nullopt;
  out.resize(static_cast<size_t>(n1 + n2));
  return out;
}

constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int B64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::string Crypto::Sha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  // An empty result means the digest failed; a good one has 64 characters, even for empty input.
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_sha256(), nullptr) != 1) return std::string();
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (unsigned int i = 0; i < n; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 15]);
  }
  return out;
}

std::optional<std::string> Crypto::AesEcbEncrypt(const std::string& plain, const std::string& key32) {
  return Aes(plain, key32, true);
}
std::optional<std::string> Crypto::AesEcbDecrypt(const std::string& cipher, const std::string& key32) {
  return Aes(cipher, key32, false);
}

std::string Crypto::Base64Encode(const std::string& bytes) {
  std::string out;
  // Rounds up to whole groups of three: 4 bytes need 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts keep bytes from 0x80 up from being sign-extended over the neighbouring bits. "Man"
    // packs to 0x4D616E, which splits into 19, 22, 5, 46 and gives "TWFu".
    unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                 static_cast<unsigned char>(bytes[i + 2]);
    out += kB64[(v >> 18) & 63];
    out += kB64[(v >> 12) & 63];
    out += kB64[(v >> 6) & 63];
    out += kB64[v & 63];
  }
  // One byte left over gives two characters and "==", two give three and "=": "M" becomes "TQ==".
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kB64[(v >> 18) & 63];
    out += kB64[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kB64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> Crypto::Base64Decode(const std::string& text) {
  std::string clean;
  for (char c : text)
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') clean += c;
  if (clean.size() % 4 != 0) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < clean.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = clean[i + static_cast<size_t>(k)];
      if (c == '=') {
        // Padding may fill only the last one or two places of the final group; the test below
        // refuses a character after it, as in "TQ=A".
        if (i + 4 != clean.size() || k < 2) return std::nullopt;
        v[k] = 0;
        ++pad;
      } else {
        if (pad) return std::nullopt;
        v[k] = B64Value(c);
        if (v[k] < 0) return std::nullopt;
      }
    }
    unsigned n = (static_cast<unsigned>(v[0]) << 18) | (static_cast<unsigned>(v[1]) << 12) |
                 (static_cast<unsigned>(v[2]) << 6) | static_cast<unsigned>(v[3]);
    out += static_cast<char>((n >> 16) & 255);
    // Each "=" drops one output byte. "TQ==" gives 19, 16, 0, 0, so n is 0x4D0000 and only "M" is
    // written.
    if (pad < 2) out += static_cast<char>((n >> 8) & 255);
    if (pad < 1) out += static_cast<char>(n & 255);
  }
  return out;
}

std::optional<std::string> Crypto::EncryptToBase64(const std::string& plain, const std::string& key32) {
  auto c = AesEcbEncrypt(plain, key32);
  if (!c) return std::nullopt;
  return Base64Encode(*c);
}

std::optional<std::string> Crypto::DecryptFromBase64(const std::string& text, const std::string& key32) {
  auto bytes = Base64Decode(text);
  if (!bytes) return std::nullopt;
  return AesEcbDecrypt(*bytes, key32);
}

std::optional<std::string> Gzip::Decompress(const std::string& data) {
  z_stream zs{};
  if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;  // +32: gzip or zlib header
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char buf[16384];
  int rc;
  do {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      inflateEnd(&zs);
      return std::nullopt;
    }
    out.append(buf, sizeof buf - zs.avail_out);
  } while (rc != Z_STREAM_END && (zs.avail_in > 0 || zs.avail_out == 0));
  inflateEnd(&zs);
  // Input that ends before the stream does is refused, and the partial output is dropped.
  if (rc != Z_STREAM_END) return std::nullopt;
  return out;
}

std::string Gzip::Compress(const std::string& data) {
  z_stream zs{};
  // 15 + 16 selects the largest window and a gzip header, which Decompress detects by itself.
  deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char buf[16384];
  int rc;
  do {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    // All input is present from the start, so Z_FINISH applies on each pass; Z_OK means the buffer
    // filled up and there is more to fetch.
    rc = deflate(&zs, Z_FINISH);
    out.append(buf, sizeof buf - zs.avail_out);
  } while (rc == Z_OK);
  deflateEnd(&zs);
  return out;
}

}  // namespace zoble::engine
