#pragma once
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteDisplay.h"
#include "Engine/UI/Graphic.h"

#include <memory>

namespace Engine::UI {

/// Numbers are fixed (authored data).
enum class ImageType : int { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

/// A sprite (or a plain colour without one) over the element's rectangle: stretched, sliced by
/// the sprite's border, or filled part-way. `fillOrigin` picks the edge or corner the fill grows
/// from: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 90 0 bottom-left,
/// 1 top-left, 2 top-right, 3 bottom-right; radial 180 and 360 0 bottom, 1 left / right, 2 top,
/// 3 right / left (360: 1 right, 3 left).
class Image : public Graphic, public ISpriteDisplay {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f; ///< 0..1
    bool fillClockwise = true;
    bool preserveAspect = false;
    /// Sliced borders: sprite pixels per canvas unit is sprite.pixelsPerUnit / this.
    float referencePixelsPerUnit = 100.0f;

    void SetDisplayedSprite(const std::shared_ptr<Sprite>& s) override { sprite = s; }
    /// Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void Draw(UIDrawContext& ctx) override;

    template <class V> void VisitFields(V& v) {
        Graphic::VisitFields(v);
        v("sprite", sprite);
        v("imageType", type); // "type" names the component itself in templates
        v("fillMethod", fillMethod);
        v("fillOrigin", fillOrigin);
        v("fillAmount", fillAmount);
        v("fillClockwise", fillClockwise);
        v("preserveAspect", preserveAspect);
        v("referencePixelsPerUnit", referencePixelsPerUnit);
    }

private:
    void DrawFilled(UIDrawContext& ctx, const Affine2D& toDraw, glm::vec2 lo, glm::vec2 hi,
                    const Texture* tex, Rgba8 c);
};

/// The polygon a fill covers, within [lo, hi]; at most 8 points; returns the count (0: nothing).
int FillPolygon(FillMethod method, int origin, bool clockwise, float amount, glm::vec2 lo, glm::vec2 hi,
                glm::vec2 out[8]);

} // namespace Engine::UI
