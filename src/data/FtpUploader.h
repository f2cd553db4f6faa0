#pragma once
// Uploads one local file to an FTP server. The credentials come only as arguments and are never logged;
// a server that is not on this machine is reached only over FTPS (TLS required).
#include <string>

namespace zoble {

class FtpUploader {
 public:
  /// Stores `fileName` as initialPath + "/" + its file name on `server`, in binary mode; false on any error.
  static bool Upload(const std::string& fileName, const std::string& server, const std::string& userName,
                     const std::string& password, const std::string& initialPath);
  /// The address an upload goes to: "ftp://" + server + "/" + the initial path joined with the file's name.
  static std::string TargetUrl(const std::string& fileName, const std::string& server, const std::string& initialPath);
  /// Whether the server names this machine (plain FTP is allowed only there).
  static bool IsLoopbackHost(const std::string& server);
};

}  // namespace zoble
