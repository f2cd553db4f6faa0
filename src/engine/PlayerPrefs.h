#pragma once
// The persistent key-value store: int, float and string values by key, kept in memory and written to an
// SQLite file (write-ahead log) in the persistent folder by Save. A save is one transaction: a crash or kill
// during it leaves the previous save. Each engine reads the file on first use, so a restart sees what was saved.
// A file that cannot be opened, read as this store or written is moved aside at that first use (its name
// then carries the date, so it can still be recovered) and a new one is made.
#include <string>

namespace zoble::engine {

/// The store of the running engine (its file is "prefs.db" in the persistent folder).
class PlayerPrefs {
 public:
  /// Sets an int value (replacing any value of another type under the key).
  static void SetInt(const std::string& key, int value);
  /// The int under the key, or defaultValue when missing or of another type.
  static int GetInt(const std::string& key, int defaultValue = 0);
  /// Sets a float value.
  static void SetFloat(const std::string& key, float value);
  /// The float under the key, or defaultValue.
  static float GetFloat(const std::string& key, float defaultValue = 0.f);
  /// Sets a string value.
  static void SetString(const std::string& key, const std::string& value);
  /// The string under the key, or defaultValue.
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  /// Whether the key has a value.
  static bool HasKey(const std::string& key);
  /// Removes a key.
  static void DeleteKey(const std::string& key);
  /// Removes every key.
  static void DeleteAll();
  /// Writes every value to the file in one transaction; true only when they are on disk now. A failed
  /// save is logged and leaves the file as the last good save; the next save writes everything again.
  /// Inside a `Transaction` nothing is written yet (false): the transaction's end saves.
  static bool Save();

  /// Gathers the saves asked for while it lives into one: the outermost transaction writes the store
  /// when it ends, whether a save was asked for or not, so changes made together land together.
  class Transaction {
   public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
  };
  /// Forgets the in-memory values and reads the file again (tests; a store opens itself on first use).
  static void Reload();
  /// Path of the store's file.
  static std::string FilePath();
};

}  // namespace zoble::engine
