#pragma once
#include "Engine/Animation/AnimationEventReceiver.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"

namespace Engine::UI {
class Text;
}

namespace Engine::Demo {

/// Turns its object about the screen normal.
class Spinner : public Component {
public:
    float degreesPerSecond = 45.0f;
    void Update() override;
};

/// Counts the "Shine" frame events of the coin animation and shows the count.
class ShineCounter : public Component, public IAnimationEventReceiver {
public:
    Ref<UI::Text> label;
    int count = 0;
    void OnAnimationEvent(std::string_view name) override;
};

} // namespace Engine::Demo
