/*
 * Two demo behaviours: one advances its object's local angle by speed times frame time, the other
 * counts "Shine" animation events and rewrites a label while that label exists.
 */
#include "Engine/Demo/DemoComponents.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Text.h"

namespace Engine::Demo {

void Spinner::Update() {
    Transform& t = GetTransform();
    t.SetLocalEulerZ(t.LocalEulerZ() + degreesPerSecond * GetSceneObject()->GetRuntime().GetTime().deltaTime);
}

void ShineCounter::OnAnimationEvent(std::string_view name) {
    if (name != "Shine") return;
    ++count;
    if (UI::Text* t = label.Get()) t->text = "Frame events \"Shine\": " + std::to_string(count) + "  帧事件";
}

} // namespace Engine::Demo
