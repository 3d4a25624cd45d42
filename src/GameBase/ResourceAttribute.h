#pragma once

namespace GameBase {

/// Names the resource path of a settings asset or template class:
///   static constexpr GameBase::ResourceAttribute Resource{"Setting/CarSetting"};
struct ResourceAttribute {
    const char* ResPath;
};

template <class T>
concept HasResourceAttribute = requires {
    T::Resource.ResPath;
};

} // namespace GameBase
