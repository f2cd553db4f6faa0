/*
 * Makes scene objects from named templates: each longer overload calls the shorter one, then
 * places or turns the object if there is one.
 */
#include "play/ContentAssistant.h"

#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Transform.h"

namespace zoble {

using namespace zoble::engine;

void ContentAssistant::Awake() { main = this; }

void ContentAssistant::OnDestroy() {
    if (main.get() == this) main = nullptr;
}

GameObject* ContentAssistant::GetItem(const std::string& key) {
    if (key.empty() || !Templates::Has(key)) return nullptr;
    return Templates::Instantiate(key);
}

GameObject* ContentAssistant::GetItem(const std::string& key, Vector3 position) {
    GameObject* go = GetItem(key);
    if (go) go->transform()->position(position);
    // Also set when nothing was made, so a failed call clears the object of the call before.
    zObj = go;
    return go;
}

GameObject* ContentAssistant::GetItem(const std::string& key, Vector3 position, Vector3 rotation) {
    GameObject* go = GetItem(key, position);
    if (go) go->transform()->eulerAngles(rotation);
    return go;
}

}  // namespace zoble
