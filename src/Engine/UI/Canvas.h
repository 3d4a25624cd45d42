#pragma once
#include "Engine/Core/Component.h"

#include <glm/glm.hpp>

namespace Engine::UI {

/// A drawing layer of UI in screen space, over every camera. A root canvas (no canvas above it)
/// covers the screen: its rectangle is the screen divided by its scale factor, which grows the
/// reference resolution to fit the screen (`matchWidthOrHeight` 0 follows the width, 1 the
/// height). A canvas below another with `overrideSorting` is its own layer with its own
/// `sortingOrder`; without it, it draws as part of its parent. Layers draw in sorting order
/// (ties in scene order); inside a layer, objects draw in scene order, later on top.
/// Pointer hits need a GraphicRaycaster on the canvas or on a canvas above it.
class Canvas : public Component {
public:
    bool overrideSorting = false;
    int sortingOrder = 0;
    glm::vec2 referenceResolution{720.0f, 1280.0f};
    float matchWidthOrHeight = 0.5f;

    /// Screen pixels per canvas unit, for a root canvas; a nested canvas reports its root's.
    float ScaleFactor() const;
    bool IsRootCanvas() const;
    /// The canvas that decides this one's drawing order: itself if it is a root or overrides.
    const Canvas* SortingCanvas() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class V> void VisitFields(V& v) {
        v("overrideSorting", overrideSorting);
        v("sortingOrder", sortingOrder);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
    }

private:
    friend class UISystem;
    float m_scale = 1.0f;
};

/// Marks a canvas as taking pointer hits (with every canvas below it).
class GraphicRaycaster : public Component {};

} // namespace Engine::UI
