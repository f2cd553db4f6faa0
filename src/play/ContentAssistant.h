#pragma once
// The level scene's template registry: makes scene objects from named templates.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zoble {

class ContentAssistant : public engine::Component {
public:
    /// One registered template of the scene (the category is free text no code reads).
    struct ContentAssistantItem {
        std::string item;
        std::string category;
    };

    static inline engine::Ref<ContentAssistant> main;

    /// Extra templates the scene lists; every template of the game's content is found as well.
    std::vector<ContentAssistantItem> cItems;
    /// The object made by the last positioned GetItem.
    engine::Ref<engine::GameObject> zObj;

    /// A new object from the template of that name; none when there is no such template.
    static engine::GameObject* GetItem(const std::string& key);
    engine::GameObject* GetItem(const std::string& key, engine::Vector3 position);
    engine::GameObject* GetItem(const std::string& key, engine::Vector3 position, engine::Vector3 rotation);
    /// The typed form: the new object's component of type T (none when it has none).
    template <class T>
    static T* GetItem(const std::string& key) {
        engine::GameObject* go = GetItem(key);
        return go ? go->GetComponent<T>() : nullptr;
    }

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace zoble
