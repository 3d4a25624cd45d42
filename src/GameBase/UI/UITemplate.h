#pragma once
#include <typeindex>

namespace Engine {
class Template;
struct TypeInfo;
} // namespace Engine

namespace GameBase::UI {

/// Questions about the root object of a UI template, answered without instantiating it.
struct UITemplate {
    /// Whether the root carries a component of exactly that class.
    static bool RootHas(const Engine::Template& tmpl, std::type_index type);
    /// The registered type of the root's first UIWindow component, or null when it has none.
    static const Engine::TypeInfo* RootWindowType(const Engine::Template& tmpl);
};

} // namespace GameBase::UI
