#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zoble {

/// The local-data cipher: AES-256-ECB with PKCS#7 padding over UTF-8 text, carried as standard
/// Base64. The key is a build setting (ZOBLE_CIPHER_KEY) and never leaves this class.
class DataEncryption {
 public:
  /// The Base64 cipher text of a text.
  static std::string EncryptString(std::string_view text);

  /// The text back from a cipher text: the empty text for an empty input; nothing when the length
  /// is not a multiple of 4 or when decoding or decryption fails. Never throws.
  static std::optional<std::string> DecryptString(std::string_view text);

  /// Standard Base64 with "=" padding.
  static std::string Base64Encode(std::string_view bytes);
  /// Strict standard Base64; nothing for any character outside the alphabet or misplaced padding.
  static std::optional<std::string> Base64Decode(std::string_view text);
};

}  // namespace zoble
