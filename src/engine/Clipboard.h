#pragma once
// The system clipboard: the window's when there is one, else a text kept in the process (headless runs).
#include <string>

namespace zoble::engine {

class Clipboard {
 public:
  static void SetText(const std::string& text);
  static std::string GetText();
};

}  // namespace zoble::engine
