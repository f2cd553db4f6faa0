// zoble_packer: turns the readable table sources into the packaged tables of the game.
//
//   zoble_packer --tables DIR --texts DIR --key-file FILE --out DIR
//
// Writes DIR/TableVersion, SpecCoin, Option, LevelData, MapData and Lang<code> (each the JSON text of
// its table, AES-256-ECB with PKCS#7 under the build's cipher key, Base64) and the three built-in text
// sheets as plain JSON. The key is read from a file so that it never appears on a command line or in
// a build log.
#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TableSource.h"

namespace fs = std::filesystem;
using zoble::tools::ordered_json;

namespace {

std::string Base64(const unsigned char* data, size_t len) {
  std::string out(4 * ((len + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(len));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Encrypt(const std::string& plain, const std::string& key) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (!ctx) throw std::runtime_error("cipher unavailable");
  std::vector<unsigned char> out(plain.size() + 32);
  int len1 = 0, len2 = 0;
  const bool ok =
      EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                         nullptr) == 1 &&
      EVP_EncryptUpdate(ctx, out.data(), &len1, reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) == 1 &&
      EVP_EncryptFinal_ex(ctx, out.data() + len1, &len2) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) throw std::runtime_error("encryption failed");
  return Base64(out.data(), static_cast<size_t>(len1 + len2));
}

// Writes through a temporary file so a reader never sees half a table.
void WriteFile(const fs::path& path, const std::string& text) {
  const fs::path tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
    out << text;
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  fs::rename(tmp, path);
}

int Usage() {
  std::fputs("usage: zoble_packer --tables DIR --texts DIR --key-file FILE --out DIR\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string tables, texts, keyFile, outDir;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--tables") tables = argv[i + 1];
    else if (a == "--texts") texts = argv[i + 1];
    else if (a == "--key-file") keyFile = argv[i + 1];
    else if (a == "--out") outDir = argv[i + 1];
    else return Usage();
  }
  if (tables.empty() || texts.empty() || keyFile.empty() || outDir.empty()) return Usage();
  try {
    std::string key = zoble::tools::ReadTextFile(keyFile);
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
    if (key.size() != 32) {
      std::fputs("zoble_packer: the cipher key must be 32 characters\n", stderr);
      return 1;
    }
    const auto src = zoble::tools::LoadTableSources(tables);
    const fs::path out(outDir);
    fs::create_directories(out);
    auto pack = [&](const std::string& name, const ordered_json& j) { WriteFile(out / name, Encrypt(j.dump(), key)); };
    pack("TableVersion", src.tableVersion);
    pack("SpecCoin", src.specCoin);
    pack("Option", src.option);
    pack("LevelData", src.levelData);
    pack("MapData", src.mapData);
    for (const auto& [code, rows] : src.lang) pack("Lang" + code, rows);
    for (const char* sheet : {"LocalizingZobleCommonTextData", "LocalizingTextData", "LangAgeGate"}) {
      const fs::path p = fs::path(texts) / (std::string(sheet) + ".json");
      const auto j = ordered_json::parse(zoble::tools::ReadTextFile(p.string()));
      WriteFile(out / sheet, zoble::tools::CompleteTextSheet(j, p.string()).dump(1));
    }
    std::printf("zoble_packer: %zu levels, %zu boards, %zu language files -> %s\n", src.levelData.size(),
                src.mapData.size(), src.lang.size(), out.string().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zoble_packer: %s\n", e.what());
    return 1;
  }
  return 0;
}
