#pragma once

namespace Engine {

class DrawList;

/// Something drawn over every camera, in screen pixels (the UI's canvases).
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    virtual void DrawOverlay(DrawList& list) = 0;
};

} // namespace Engine
