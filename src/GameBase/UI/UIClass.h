#pragma once
#include "GameBase/ResourceAttribute.h"
#include "GameBase/TypeName.h"
#include "GameBase/UI/UIWindow.h"

#include <string>
#include <type_traits>
#include <typeindex>

namespace GameBase::UI {

/// A window or panel class as the UIManager keys it: the type, its short name, and the path of
/// the template it is made from (its ResourceAttribute, else the default folder + its name).
struct UIClass {
    static constexpr const char* DEFAULT_WINDOW_PATH = "Prefabs/UI/Windows/";
    static constexpr const char* DEFAULT_PANEL_PATH = "Prefabs/UI/Panels/";

    std::type_index type;
    std::string name;
    std::string resPath;

    template <class T> static UIClass Of() {
        static_assert(std::is_base_of_v<UIPanel, T>, "windows and panels only");
        std::string name = ShortTypeName(typeid(T));
        std::string path;
        if constexpr (HasResourceAttribute<T>)
            path = T::Resource.ResPath;
        else
            path = (std::is_base_of_v<UIWindow, T> ? DEFAULT_WINDOW_PATH : DEFAULT_PANEL_PATH) + name;
        return UIClass{typeid(T), std::move(name), std::move(path)};
    }
};

} // namespace GameBase::UI
