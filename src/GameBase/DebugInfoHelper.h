#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"

#include <string>

namespace Engine::UI {
class Text;
}

namespace GameBase {

/// An on-screen log viewer for development scenes: a "Log" button that shows or hides the
/// collected log, a "Clear" button that empties it, and the log area, newest entries first.
/// Rectangles are screen pixels from the top-left corner (x, y, width, height).
class DebugInfoHelper : public Engine::Component {
public:
    struct PixelRect {
        float x, y, width, height;
    };

    std::string logText;
    bool isShowLog = false;
    int maxTextLength = 50000;
    int removeTextLength = 1000;
    PixelRect logButtonRect{100, 100, 200, 100};
    PixelRect clearButtonRect{100, 200, 200, 100};
    PixelRect logAreaRect{300, 100, 700, 500};

    /// Puts one entry in front of the text, "{type}:{message}\n{stack}\n", trimming the oldest
    /// entries (at the end) first when the text has grown past maxTextLength.
    void AddEntry(const char* typeName, std::string_view message, std::string_view stackTrace = "");
    void ToggleLog();
    void Clear();

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::SceneObject* MakeButton(const char* label, const PixelRect& rect,
                                    void (DebugInfoHelper::*onClick)());
    Engine::SceneObject* MakeBox(const char* name, const PixelRect& rect);

    int m_subscription = 0;
    Engine::Ref<Engine::SceneObject> m_logArea;
    Engine::Ref<Engine::UI::Text> m_logLabel;
    bool m_dirty = true;
};

} // namespace GameBase
