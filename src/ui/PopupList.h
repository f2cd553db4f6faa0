#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "ui/PopupType.h"

namespace zoble {

/// The table of popup templates: the n-th type is made from the n-th template name.
class PopupList : public engine::Component {
 public:
  std::vector<PopupType> listPopupType;
  std::vector<std::string> listPopupObject;
  std::map<int, std::string> dicPopupList;

  /// The template name registered for `type`, or the empty name.
  std::string GetPopup(PopupType type) const;

 protected:
  void Awake() override;
};

}  // namespace zoble
