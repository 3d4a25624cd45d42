#pragma once
#include "Engine/Math/Color.h"
#include "Engine/Resources/Asset.h"

namespace Engine {

/// How a sprite or image is coloured beyond its own colour: {"type": "Material", "grey": true}.
/// The grey material draws the picture desaturated (disabled buttons, locked items).
class Material : public Asset {
public:
    bool grey = false;
    Color tint = Color::White();

    template <class V> void VisitFields(V& v) {
        v("grey", grey);
        v("tint", tint);
    }
};

} // namespace Engine
