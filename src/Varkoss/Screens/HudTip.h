#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Engine/UI/Text.h"

#include <string>

namespace Varkoss {

class GameUI;

/// A short line on the battle screen saying why a press did nothing (the turret limit), shown
/// over the bottom rows for TIP_SEC and faded out over its last FADE_SEC, in real time. Lives on
/// the screen's object, made on first use, with its label.
class HudTip : public Engine::Component {
public:
    static constexpr float TIP_SEC = 1.6f;
    static constexpr float FADE_SEC = 0.4f;

    /// Shows `text` on the screen (restarting the time when a tip shows already).
    static void Show(GameUI& screen, const std::string& text);
    /// The tip of the screen, or null before the first one.
    static HudTip* Of(const GameUI& screen);

    /// The text shown now; empty once it has gone.
    std::string Text() const;

    void Update() override;

private:
    void Build();
    Engine::Ref<Engine::UI::Text> m_label;
    float m_left = 0.0f;
};

} // namespace Varkoss
