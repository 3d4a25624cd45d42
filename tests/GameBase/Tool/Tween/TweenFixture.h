#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Math/Color.h"
#include "EngineFixture.h"
#include "GameBase/GameBaseTypes.h"
#include "GameBase/Tool/Tween/CurveAsset.h"
#include "GameBase/Tool/Tween/TweenBindings.h"
#include "GameBase/Tool/Tween/TweenManager.h"
#include "GameBase/Tool/Tween/TweenTypes.h"

#include <glm/glm.hpp>
#include <memory>

namespace TweenTest {

/// Stands in for a sprite renderer or UI image: a colour and a size behind getters and setters.
class FakeGraphic : public Engine::Component {
public:
    Engine::Color GetColor() const { return color; }
    void SetColor(const Engine::Color& c) { color = c; }
    glm::vec2 GetSize() const { return size; }
    void SetSize(const glm::vec2& s) { size = s; }
    Engine::Color color = Engine::Color::White();
    glm::vec2 size{1.0f, 1.0f};
};
/// A second kind, so a sprite binding and a UI binding can tell objects apart.
class FakeLabel : public FakeGraphic {};

/// A curve that rises to 1.5 at half time and comes back to 1: shows clamping and overshoot.
inline std::shared_ptr<const GameBase::Tool::Tween::TweenCurve> OvershootCurve() {
    using GameBase::Tool::Tween::TweenCurve;
    return std::make_shared<TweenCurve>(TweenCurve({{0, 0, 3, 3}, {0.5f, 1.5f, 0, 0}, {1, 1, -1, -1}}));
}

/// A headless engine with the real curve asset (its Default curve is linear).
class TweenFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameBase::RegisterGameBaseTypes();
        GameBase::Tool::Tween::RegisterTweenTypes();
        GameBase::Tool::Tween::CurveAsset::Unload();
    }
    void TearDown() override {
        GameBase::Tool::Tween::TweenBindings::Reset();
        GameBase::Tool::Tween::CurveAsset::Unload();
        EngineTest::TearDown();
    }
    GameBase::Tool::Tween::TweenManager& Tweens() { return *GameBase::Tool::Tween::TweenManager::Instance(); }
    Engine::Transform& NewObject(const char* name = "Target") {
        return RT().CreateObject(name)->GetTransform();
    }
};

} // namespace TweenTest
