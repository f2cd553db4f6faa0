#pragma once
// AES-256 in ECB mode with PKCS#7 padding, standard Base64, and gzip. Keys are given by the caller (the
// local-data cipher key is a build setting); nothing here logs a key or a plain text.
#include <optional>
#include <string>

namespace zoble::engine {

/// Cipher and encoding helpers. Byte strings are std::string.
class Crypto {
 public:
  /// Encrypts with AES-256-ECB and PKCS#7 padding; the key must be 32 bytes (else nothing).
  static std::optional<std::string> AesEcbEncrypt(const std::string& plain, const std::string& key32);
  /// Decrypts; nothing for a wrong key size, a length that is not a whole number of blocks, or bad padding.
  static std::optional<std::string> AesEcbDecrypt(const std::string& cipher, const std::string& key32);
  /// Standard Base64 with padding.
  static std::string Base64Encode(const std::string& bytes);
  /// Decodes standard Base64 (whitespace ignored); nothing for malformed text.
  static std::optional<std::string> Base64Decode(const std::string& text);
  /// Encrypts text and Base64-encodes it.
  static std::optional<std::string> EncryptToBase64(const std::string& plain, const std::string& key32);
  /// Decodes Base64 and decrypts it; nothing on any failure.
  static std::optional<std::string> DecryptFromBase64(const std::string& text, const std::string& key32);
  /// SHA-256 of the bytes, as 64 lower-case hex digits.
  static std::string Sha256Hex(const std::string& bytes);
};

/// gzip helpers (zlib).
class Gzip {
 public:
  /// Inflates gzip (or zlib) data; nothing when it is not valid compressed data.
  static std::optional<std::string> Decompress(const std::string& data);
  /// Deflates to the gzip format.
  static std::string Compress(const std::string& data);
};

}  // namespace zoble::engine
