#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Engine/UI/Text.h"

#include <functional>
#include <string>

namespace GameBase::UI {

/// A short line shown over every window for a moment (a refused entry, a feature still to come),
/// in real time, faded out at the end. One per UI root, made on first use. A game with a tip
/// window of its own routes the lines there with SetShower.
class ShortTip : public Engine::Component {
public:
    static constexpr float TIP_SEC = 1.6f;
    static constexpr float FADE_SEC = 0.4f;
    /// Above every stacked window and pinned panel.
    static constexpr int SORTING_ORDER = 2000;

    using Shower = std::function<void(const std::string&)>;
    /// Shows `text` through the installed shower, else on the tip of the UI root (restarting
    /// its time when a tip shows already). Nothing without a UI root.
    static void Show(const std::string& text);
    /// Routes every later Show of this runtime to `shower`; an empty one restores the own tip.
    static void SetShower(Shower shower);
    /// The UI root's tip, or null before the first one.
    static ShortTip* Current();

    /// The text shown now; empty once it has gone.
    std::string Text() const;

    void Update() override;

private:
    void Build();
    Engine::Ref<Engine::UI::Text> m_label;
    float m_left = 0.0f;
};

} // namespace GameBase::UI
