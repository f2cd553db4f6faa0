#include "ui/LangSheet.h"

namespace zoble {

LangSheetLoader& LangSheetSource() {
  static LangSheetLoader loader = [](const std::string&) { return std::vector<LangSheetRow>{}; };
  return loader;
}

}  // namespace zoble
