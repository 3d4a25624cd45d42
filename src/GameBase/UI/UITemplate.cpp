/*
 * Answers questions about a template by reading the component list of its root JSON. Both queries
 * share one walk, which resolves type names through the TypeRegistry and stops once the visitor
 * returns true.
 */
#include "GameBase/UI/UITemplate.h"

#include "Engine/Resources/Template.h"
#include "Engine/Resources/TypeRegistry.h"
#include "GameBase/UI/UIWindow.h"

namespace GameBase::UI {
namespace {

// Malformed entries and names that do not resolve to a registered component are skipped silently,
// so they count as no match.
template <class Visit> void ForEachRootComponent(const Engine::Template& tmpl, Visit visit) {
    auto it = tmpl.root.find("components");
    if (it == tmpl.root.end() || !it->is_array()) return;
    for (const Engine::Json& c : *it) {
        if (!c.is_object()) continue;
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) continue;
        const Engine::TypeInfo* info = Engine::TypeRegistry::Find(type->get<std::string>());
        if (info && info->kind == Engine::TypeKind::Component && visit(*info)) return;
    }
}

} // namespace

bool UITemplate::RootHas(const Engine::Template& tmpl, std::type_index type) {
    bool found = false;
    // The assigned value doubles as the stop signal. A class derived from the wanted one does not
    // match.
    ForEachRootComponent(tmpl, [&](const Engine::TypeInfo& info) { return found = info.type == type; });
    return found;
}

const Engine::TypeInfo* UITemplate::RootWindowType(const Engine::Template& tmpl) {
    const Engine::TypeInfo* found = nullptr;
    ForEachRootComponent(tmpl, [&](const Engine::TypeInfo& info) {
        if (!info.makeComponent) return false;
        // The registry knows names and factories, not class trees: a detached instance (no
        // object, no hooks) answers whether the type is a window.
        std::unique_ptr<Engine::Component> probe = info.makeComponent();
        // Keeps the registry's entry, not the probe, which dies when this visit ends.
        if (dynamic_cast<UIWindow*>(probe.get())) found = &info;
        return found != nullptr;
    });
    return found;
}

} // namespace GameBase::UI
