#pragma once
// The table-saving component: it has nothing to do when it starts.
#include "engine/Component.h"

namespace zoble {

class SaveLocalTable : public engine::Component {
 protected:
  void Start() override {}
};

}  // namespace zoble
