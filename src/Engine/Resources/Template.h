#pragma once
#include "Engine/Core/SceneObject.h"
#include "Engine/Resources/Asset.h"
#include "Engine/Resources/JsonFields.h"

#include <memory>
#include <vector>

namespace Engine {

/// A tree of scene objects with their components and field values, as authored in JSON:
///   {"name": "Car1", "tag": "Player", "layer": "Player", "active": true,
///    "position": [0, 0], "rotation": 90, "scale": [1, 1],
///    "rect": {"anchorMin": [0, 0], …},                       (makes it a UI object)
///    "components": [{"type": "CarDock", "speed": 3, "tailPos": "Body/Tail"}],
///    "children": [ …nodes…, {"template": "Prefab/Effect/Shield", "name": "Shield"} ]}
/// References to objects and components inside are paths from the template's root; a
/// "template" node instantiates another template there (its own references stay its own).
class Template : public Asset {
public:
    Json root;
    static std::shared_ptr<Template> FromJson(Json json, const std::string& resPath);
};

/// Builds the template under `parent` (or at the scene root). Awake/OnEnable run once every
/// field is set. Returns null (logged with path and field) if the template is broken.
SceneObject* Instantiate(const Template& tmpl, SceneObject* parent = nullptr);
/// Copies a live object and its subtree; references outside it keep pointing where they did.
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
/// The object's subtree as a template node. References outside it go to `externals` when given.
Json SerializeObject(const SceneObject& obj, std::vector<Object*>* externals = nullptr);

} // namespace Engine
