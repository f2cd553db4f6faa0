#pragma once
// Files in the persistent folder and packaged resources by path.
#include <optional>
#include <string>
#include <vector>

namespace zoble::engine {

/// Plain file helpers. Writes go through a temporary file and a rename, so a crash never leaves half a file.
class File {
 public:
  /// The whole file, or nothing when it cannot be read.
  static std::optional<std::string> ReadAllText(const std::string& path);
  /// Writes the whole file; false on failure (logged as a warning).
  static bool WriteAllText(const std::string& path, const std::string& text);
  /// Whether a regular file exists at the path.
  static bool Exists(const std::string& path);
  /// Deletes a file; false when there was none or it could not be deleted.
  static bool Delete(const std::string& path);
  /// A file name inside the persistent folder. Names with a folder part or ".." are refused (nothing).
  static std::optional<std::string> InDataFolder(const std::string& fileName);
};

/// Packaged read-only resources under assets/, addressed by path without extension ("Table/Option").
class Resources {
 public:
  /// The text of the resource: the path itself, or with ".txt", ".json" or ".bytes" added; nothing when
  /// none exists or the path leaves the assets folder.
  static std::optional<std::string> LoadText(const std::string& path);
  /// Whether the resource exists.
  static bool Exists(const std::string& path);
};

}  // namespace zoble::engine
