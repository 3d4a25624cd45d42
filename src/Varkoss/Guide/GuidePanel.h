#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIAnimation.h"
#include "GameBase/ResourceAttribute.h"
#include "GameBase/UI/TouchEventHelper.h"
#include "GameBase/UI/UIPanel.h"

#include <glm/glm.hpp>
#include <string>

namespace Varkoss {

/// The tutorial's layer over every other piece of interface: a full-screen touch catcher that
/// swallows every touch (the running step forwards what it expects), a text box and a highlight
/// frame with its "Arrow". The frame blinks ("GuideHightLightBlink", on its child of that name)
/// over a control to tap, and its arrow swipes ("GuideSwipe", on the frame) over a place to drag.
///
/// Positions are anchored positions in the panel's own units, from the middle of the screen.
class GuidePanel : public GameBase::UI::UIPanel {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Panels/GuidePanel"};
    static constexpr int SORT_ORDER = 9999;
    /// The text box keeps this far (panel units) inside the screen's edge.
    static constexpr float SCREEN_MARGIN = 8.0f;

    Engine::Ref<GameBase::UI::TouchEventHelper> touchEventHelper;
    Engine::Ref<Engine::SceneObject> textContainer;
    Engine::Ref<Engine::UI::Text> guideText;
    Engine::Ref<Engine::SceneObject> hightLightRect;
    Engine::Ref<Engine::UI::UIAnimation> hightLightBlink;
    Engine::Ref<Engine::UI::UIAnimation> guideSwipe;

    /// Shows the panel on top of every panel (sort order 9999) with the text box, the frame and
    /// its arrow hidden.
    void Open() override;
    void Close() override;

    void ShowText(const std::string& content) { ShowText(content, glm::vec2(0.0f)); }
    void ShowText(const std::string& content, const glm::vec2& position);
    /// The text box just above / just left of `target` (a rectangle of this panel).
    void ShowTextOnTop(const std::string& content, const Engine::SceneObject& target);
    void ShowTextOnLeft(const std::string& content, const Engine::SceneObject& target);
    /// The highlight frame over `target` (any UI rectangle on screen), at its size.
    void Focus(const Engine::SceneObject& target);
    /// Focus, blinking.
    void ShowClickTarget(const Engine::SceneObject& target);
    /// Focus, with the arrow swiping.
    void ShowDragTarget(const Engine::SceneObject& target);

    /// The screen rectangle (pixels, origin bottom-left) of a UI object laid out now: min, max.
    static void ScreenRect(const Engine::SceneObject& target, glm::vec2& min, glm::vec2& max);

    template <class V> void VisitFields(V& v) {
        v("touchEventHelper", touchEventHelper);
        v("textContainer", textContainer);
        v("guideText", guideText);
        v("hightLightRect", hightLightRect);
        v("hightLightBlink", hightLightBlink);
        v("guideSwipe", guideSwipe);
    }

private:
    /// Screen pixels per panel unit.
    float Scale() const;
    /// Keeps the text box inside the screen.
    glm::vec2 Clamp(const glm::vec2& position) const;
    void StopAnimations();
};

} // namespace Varkoss
