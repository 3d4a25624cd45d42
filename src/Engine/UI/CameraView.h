#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/Graphic.h"

namespace Engine::UI {

/// A window onto a camera: the camera's viewport becomes this element's screen rectangle and
/// the camera draws at the element's place in the UI, so controls drawn after it lie on top.
/// The camera is marked drawnByView while the view is enabled. Takes no pointer hits.
class CameraView : public Graphic {
public:
    Ref<Camera> camera;
    /// When set, the camera stands over this object (keeping its own z) each time it draws, so
    /// it follows the object as the layout of that very frame placed it.
    Ref<SceneObject> follow;

    CameraView() { raycastTarget = false; }
    void Draw(UIDrawContext& ctx) override;
    void OnEnable() override;
    void OnDisable() override;

    template <class V> void VisitFields(V& v) {
        Graphic::VisitFields(v);
        v("camera", camera);
        v("follow", follow);
    }
};

} // namespace Engine::UI
