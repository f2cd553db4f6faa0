/*
 * Pairs popup types with template names by index when the component awakes, then answers lookups
 * from the resulting map.
 */
#include "ui/PopupList.h"

namespace zoble {

void PopupList::Awake() {
  dicPopupList.clear();
  // The shorter list sets the limit: 5 types and 4 names give 4 entries. For a repeated type,
  // emplace keeps the first name.
  const size_t n = std::min(listPopupType.size(), listPopupObject.size());
  for (size_t i = 0; i < n; ++i) dicPopupList.emplace(static_cast<int>(listPopupType[i]), listPopupObject[i]);
}

std::string PopupList::GetPopup(PopupType type) const {
  auto it = dicPopupList.find(static_cast<int>(type));
  return it == dicPopupList.end() ? std::string() : it->second;
}

}  // namespace zoble
