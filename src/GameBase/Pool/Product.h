#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Resources/Template.h"
#include "GameBase/Pool/ProductionSet.h"

#include <memory>

namespace GameBase {

class Production;

/// One template within one pool: its live instances ordered by expiry, its returned ones
/// ready for reuse, and the clock their lifetimes run on. Owned by its Pool.
/// The template is a template asset (kept alive here) or a live object to copy.
class Product {
public:
    Product(std::shared_ptr<const Engine::Template> tmpl, float timer);
    Product(const Engine::SceneObject& original, float timer);

    /// Most live instances; 0 means no limit. Stored, not enforced.
    int Max = 0;
    /// Creation number of the next new instance.
    int CurIndex = 0;
    /// Lifetime clock, seconds: GameMain.GameTime at creation, then advanced by the unscaled
    /// frame time at each update of an activated pool.
    float timer;
    ProductionSet ActivatedSet;
    ProductionSet RecycledSet;

    /// Order of productions: earlier expiry first; at equal expiry the same object is equal,
    /// otherwise the smaller creation number comes first. Negative when a comes first.
    static int Compare(const Production& a, const Production& b);

    /// A new instance under `parent` (null: scene root); null when the template cannot be
    /// built or the original object is gone (logged).
    Engine::SceneObject* CreateInstance(Engine::SceneObject* parent) const;
    const std::shared_ptr<const Engine::Template>& GetTemplate() const { return m_template; }
    /// The object copied for new instances; null for a template asset, or once it is gone.
    Engine::SceneObject* Original() const { return m_original.Get(); }

private:
    std::shared_ptr<const Engine::Template> m_template;
    Engine::Ref<Engine::SceneObject> m_original;
};

} // namespace GameBase
