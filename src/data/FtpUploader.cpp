/*
 * Sends one file to an FTP server through the libcurl functions that engine::Curl() hands out.
 * Upload checks the server text and the file, builds the address with TargetUrl, and libcurl then
 * pulls the content through ReadBlock while easy_perform runs. IsLoopbackHost decides whether TLS
 * is demanded. The calling thread waits until the transfer ends or a timeout stops it.
 */
#include "data/FtpUploader.h"

#include <cstdio>
#include <filesystem>

#include "engine/Curl.h"

namespace zoble {

namespace {

struct Source {
  std::FILE* file = nullptr;
};

// Copies the file in blocks of 2048 bytes.
size_t ReadBlock(char* buffer, size_t size, size_t count, void* user) {
  auto* src = static_cast<Source*>(user);
  const size_t want = std::min<size_t>(size * count, 2048);
  // libcurl takes the result as the number of bytes delivered; 0 at the end of the file ends the
  // upload.
  return std::fread(buffer, 1, want, src->file);
}

}  // namespace

// Port and path are cut off before the comparison: "[::1]:21" becomes "::1" and "localhost:2121"
// becomes "localhost".
bool FtpUploader::IsLoopbackHost(const std::string& server) {
  std::string host = server;
  if (!host.empty() && host[0] == '[') {
    host = host.substr(1, host.find(']') == std::string::npos ? std::string::npos : host.find(']') - 1);
  } else {
    host = host.substr(0, host.find_first_of(":/"));
  }
  return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

std::string FtpUploader::TargetUrl(const std::string& fileName, const std::string& server,
                                   const std::string& initialPath) {
  // Only the last part of the local path is kept, so "logs/a.txt" with the initial path "up" ends
  // in "/up/a.txt".
  const std::string name = std::filesystem::path(fileName).filename().string();
  std::string path = initialPath;
  if (!path.empty() && path.back() != '/') path += '/';
  return "ftp://" + server + "/" + path + name;
}

bool FtpUploader::Upload(const std::string& fileName, const std::string& server, const std::string& userName,
                         const std::string& password, const std::string& initialPath) {
  // The URL would take text before an '@' as a user name, so the host reached would differ from
  // the one IsLoopbackHost judges.
  if (server.empty() || server.find_first_of("@ \r\n") != std::string::npos) return false;
  std::error_code ec;
  const auto length = std::filesystem::file_size(fileName, ec);
  if (ec) return false;
  const engine::CurlLibrary* lib = engine::Curl();
  if (lib == nullptr) return false;
  Source src{std::fopen(fileName.c_str(), "rb")};
  if (src.file == nullptr) return false;
  CURL* curl = lib->easy_init();
  if (curl == nullptr) {
    std::fclose(src.file);
    return false;
  }
  const std::string url = TargetUrl(fileName, server, initialPath);
  lib->easy_setopt(curl, CURLOPT_URL, url.c_str());
  lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
  lib->easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  lib->easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
  lib->easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
  lib->easy_setopt(curl, CURLOPT_USERNAME, userName.c_str());
  lib->easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
  lib->easy_setopt(curl, CURLOPT_READFUNCTION, ReadBlock);
  lib->easy_setopt(curl, CURLOPT_READDATA, &src);
  lib->easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(length));
  lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
  // This limit covers the whole transfer, connecting included, so a file that needs more than two
  // minutes fails.
  lib->easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
  lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Credentials must not cross the network in the clear.
  if (!IsLoopbackHost(server)) lib->easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  const CURLcode rc = lib->easy_perform(curl);
  lib->easy_cleanup(curl);
  std::fclose(src.file);
  return rc == CURLE_OK;
}

}  // namespace zoble
