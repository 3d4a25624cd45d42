#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Math/Color.h"
#include "Engine/Render/Affine2D.h"
#include "Engine/Render/RectTypes.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace Engine {

/// What a camera does to its viewport before drawing. Numbers are fixed (authored data).
enum class CameraClear : int { SolidColor = 0, Nothing = 1 };

/// An orthographic 2D camera looking along +z from its position. Several cameras draw in order
/// of `depth` (lower first), each into its viewport rectangle, each only the layers in its mask.
/// Screen points are pixels with the origin at the bottom-left of the screen.
class Camera : public Component {
public:
    /// Half the viewport's height, world units.
    float orthographicSize = 5.0f;
    /// Viewport in screen fractions: x, y (from the bottom-left), width, height.
    glm::vec4 viewportRect{0.0f, 0.0f, 1.0f, 1.0f};
    float depth = 0.0f;
    uint32_t cullingMask = 0xFFFFFFFFu;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClear clearFlags = CameraClear::SolidColor;
    /// Drawn by a UI CameraView at its place among the UI graphics (into the view's rectangle),
    /// not before the UI with the other cameras.
    bool drawnByView = false;

    /// The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* Main();

    /// The viewport in screen pixels, from the bottom-left.
    RectI PixelRect() const;
    float Aspect() const;
    /// Half width and half height of the view, world units.
    glm::vec2 HalfExtents() const;
    /// Screen pixels (origin bottom-left) to world; screen z is the distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// World to screen pixels; z is the distance in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// Viewport fractions (0..1 across the viewport) to world and back.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    /// World units to draw-list pixels (origin top-left, y down).
    Affine2D WorldToDrawPixels() const;
    /// Screen pixels per world unit.
    float PixelsPerUnit() const;

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void VisitFields(V& v) {
        v("orthographicSize", orthographicSize);
        v("viewportRect", viewportRect);
        v("depth", depth);
        v("cullingMask", cullingMask);
        v("backgroundColor", backgroundColor);
        v("clearFlags", clearFlags);
        v("drawnByView", drawnByView);
    }

private:
    glm::ivec2 ScreenSize() const;
    /// World to screen pixels with the origin at the bottom-left.
    Affine2D WorldToScreen() const;
};

} // namespace Engine
