#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace zoble {

/// One row of a built-in text table: the key and the 20 language columns
/// (en, kr, jp, fr, it, de, es, ru, id, pt, ar, cn, tw, th, fi, nl, tr, vi, uk, pl).
struct LangSheetRow {
  std::string key;
  std::array<std::string, 20> columns;
};

/// Loads the rows of a packaged text sheet by resource path, in sheet order; an absent sheet gives no rows.
using LangSheetLoader = std::function<std::vector<LangSheetRow>(const std::string& path)>;

/// The loader the text manager uses. The data layer installs the reader of its packaged sheets;
/// tests install their own rows.
LangSheetLoader& LangSheetSource();

}  // namespace zoble
