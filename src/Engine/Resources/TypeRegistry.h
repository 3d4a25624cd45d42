#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Resources/Asset.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace Engine {

class JsonReader;
class JsonWriter;

template <class T>
concept Visitable = requires(T& t, JsonReader& r) {
    t.VisitFields(r);
};

enum class TypeKind { Record, Component, Asset };

/// What the engine knows of a serialisable type: its name, how to make one, and its fields
/// (the type's own VisitFields, listed once in declaration order).
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    TypeKind kind = TypeKind::Record;
    std::function<std::unique_ptr<Component>()> makeComponent;
    std::function<std::shared_ptr<Asset>()> makeAsset;
    /// For asset types: whether a loaded asset is this type or derives from it.
    std::function<bool(const Asset*)> isInstance;
    /// Visit the fields of an object of exactly this type (or a base pointer to one).
    std::function<void(void* self, JsonReader&)> read;
    std::function<void(void* self, JsonWriter&)> write;
};

/// Type names to factories and field visitors. Types are registered explicitly, once, by each
/// library's registration function, so nothing depends on static-initialisation order.
class TypeRegistry {
public:
    template <class T> static const TypeInfo& Register(const std::string& name);

    static const TypeInfo* Find(const std::string& name);
    static const TypeInfo* Find(std::type_index type);
    template <class T> static const TypeInfo* Find() { return Find(std::type_index(typeid(T))); }
    /// The registered name of an object's dynamic type, or its C++ name when unregistered.
    static std::string NameOf(const Component& c);

private:
    static const TypeInfo& Add(TypeInfo info);
};

} // namespace Engine

#include "Engine/Resources/JsonFields.h"

template <class T> const Engine::TypeInfo& Engine::TypeRegistry::Register(const std::string& name) {
    TypeInfo info;
    info.name = name;
    info.type = std::type_index(typeid(T));
    if constexpr (std::is_base_of_v<Component, T>) {
        info.kind = TypeKind::Component;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.makeComponent = [] { return std::unique_ptr<Component>(MakeComponent<T>()); };
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        info.kind = TypeKind::Asset;
        info.isInstance = [](const Asset* a) { return dynamic_cast<const T*>(a) != nullptr; };
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.makeAsset = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
    }
    auto self = [](void* p) -> T* {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(static_cast<Component*>(p));
        else if constexpr (std::is_base_of_v<Asset, T>)
            return static_cast<T*>(static_cast<Asset*>(p));
        else
            return static_cast<T*>(p);
    };
    info.read = [self](void* p, JsonReader& r) {
        if constexpr (Visitable<T>) self(p)->VisitFields(r);
    };
    info.write = [self](void* p, JsonWriter& w) {
        if constexpr (Visitable<T>) self(p)->VisitFields(w);
    };
    return Add(std::move(info));
}
