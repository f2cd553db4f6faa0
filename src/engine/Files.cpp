/*
 * Reads, writes and deletes whole files, and finds packaged resources under the assets folder.
 * Failures come back as false or an empty optional, and only writes log a warning. A resource path
 * is first resolved to an existing file inside that folder, which LoadText then reads as it would
 * a plain file.
 */
#include "engine/Files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Log.h"
#include "engine/Paths.h"

namespace zoble::engine {
namespace fs = std::filesystem;

std::optional<std::string> File::ReadAllText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool File::WriteAllText(const std::string& path, const std::string& text) {
  // The temporary file sits beside its target, so the rename stays in one folder and replaces the
  // old file in one step.
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      Debug::LogWarning("cannot write " + path);
      return false;
    }
    out << text;
    // Closing flushes buffered text, so a full disk may show up only here; hence the second test.
    out.close();
    if (!out) {
      // Half a file must not stay behind: the old file is kept as it was.
      Debug::LogWarning("cannot write " + path);
      std::error_code ec;
      fs::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    Debug::LogWarning("cannot write " + path + ": " + ec.message());
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

bool File::Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool File::Delete(const std::string& path) {
  std::error_code ec;
  return fs::remove(path, ec) && !ec;
}

std::optional<std::string> File::InDataFolder(const std::string& fileName) {
  if (fileName.empty() || fileName.find('/') != std::string::npos || fileName.find('\\') != std::string::npos ||
      fileName == "." || fileName == "..")
    return std::nullopt;
  return PersistentDataPath() + "/" + fileName;
}

namespace {
std::optional<fs::path> ResourcePath(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  fs::path root = fs::weakly_canonical(AssetsDir(), ec);
  // The bare path goes first: "Table/Option" is tried as is, then as "Table/Option.txt", and so
  // on; the first regular file wins.
  for (const char* ext : {"", ".txt", ".json", ".bytes"}) {
    fs::path p = fs::weakly_canonical(root / (path + ext), ec);
    if (ec) continue;
    // Stay inside the assets folder whatever the path says.
    auto rel = p.lexically_relative(root);
    // With ".." parts already resolved, "../x" yields a relative path that starts with ".." and
    // ends the lookup.
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    if (fs::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}
}  // namespace

std::optional<std::string> Resources::LoadText(const std::string& path) {
  auto p = ResourcePath(path);
  if (!p) return std::nullopt;
  return File::ReadAllText(p->string());
}

bool Resources::Exists(const std::string& path) { return ResourcePath(path).has_value(); }

}  // namespace zoble::engine
