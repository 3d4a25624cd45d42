#include "Varkoss/Combat/DamageText.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/Canvas.h"
#include "GameBase/Pool/Pool.h"
#include "GameBase/ResourceManager.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/World/GameWorld.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace Varkoss {

void DamageText::SetDamage(int damage) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), damage);
    (void)ec;
    if (Engine::UI::Text* label = damageText.Get()) label->text.assign(buf, end);
}

void DamageText::ShowDamage(CreatureHealthModule* module) {
    if (!module) return;
    target = Engine::Ref<CreatureDock>(module->Dock());
    pos = module->GetTransform().Position();
    m_hasTarget = true;
    m_age = 0.0f;
    m_canvas = Engine::Ref<Engine::UI::Canvas>(GetSceneObject()->GetComponentInParent<Engine::UI::Canvas>());
}

bool DamageText::OnScreen(const glm::vec3& world) {
    const Engine::Camera* cam = Engine::Camera::Main();
    if (!cam) return true;
    // A margin of an eighth of the view: a creature just outside may walk in within the showing.
    constexpr float kMargin = 0.125f;
    const glm::vec3 v = cam->WorldToViewportPoint(world);
    return v.x >= -kMargin && v.x <= 1.0f + kMargin && v.y >= -kMargin && v.y <= 1.0f + kMargin;
}

std::shared_ptr<Engine::Template> DamageText::GetObj(int type) {
    // Every hit asks: the path is built in a kept buffer, so a cached look-up allocates nothing.
    static std::string path;
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof(digits), type);
    (void)ec;
    path.assign(PATH_PREFIX);
    path.append(digits, end);
    return GameBase::ResourceManager::Instance()->Load<Engine::Template>(path, true);
}

DamageText* DamageText::Spawn(CreatureHealthModule& module, int hurt, int hurtType,
                              Engine::SceneObject* layer) {
    auto tmpl = GetObj(hurtType);
    if (!tmpl) tmpl = GetObj(1); // an unknown style still shows the number
    if (!tmpl) return nullptr;
    Engine::SceneObject* obj = GameWorld::Pool()->Spawn(tmpl, layer);
    if (!obj) return nullptr;
    auto* text = obj->GetComponent<DamageText>();
    if (!text) {
        GameWorld::Pool()->Despawn(obj);
        return nullptr;
    }
    // A pooled number may come back mid-showing (its pool was cleared): it starts afresh.
    text->m_age = -1.0f;
    text->m_hasTarget = false;
    text->m_spreadX = 0.0f;
    text->SetDamage(hurt);
    text->pos = module.GetTransform().Position();
    module.DamageEnqueue(text);
    return text;
}

void DamageText::OnEnable() {
    // Nothing to reset here: a showing number is disabled and enabled again with its screen
    // (the pause hides the battle screen) and must go on ageing. A new showing starts in Spawn.
}

void DamageText::SetSpread(int shownIndex) {
    // Four columns, visited so that neighbours in time are never neighbours on screen.
    static constexpr float COLUMNS[4] = {-0.5f, 1.5f, -1.5f, 0.5f};
    m_spreadX = COLUMNS[static_cast<unsigned>(shownIndex) % 4u] * spreadPixels;
}

void DamageText::LateUpdate() {
    if (m_age < 0.0f) return;
    m_age += GameWorld::DeltaTime();
    if (m_hasTarget)
        if (CreatureDock* dock = target.Get(); dock && dock->GetSceneObject()->ActiveInHierarchy())
            pos = dock->GetTransform().Position();

    if (m_age >= showTime) {
        m_age = -1.0f;
        GameBase::Pool* pool = GameWorld::Pool();
        if (pool->FindProduction(GetSceneObject()))
            pool->Despawn(GetSceneObject());
        else
            GetSceneObject()->SetActive(false);
        return;
    }
    const float t = showTime > 0.0f ? std::clamp(m_age / showTime, 0.0f, 1.0f) : 1.0f;
    if (Engine::UI::Text* label = damageText.Get()) label->color.a = 1.0f - t * t;

    Engine::Camera* cam = Engine::Camera::Main();
    Engine::RectTransform* rect = GetSceneObject()->GetRectTransform();
    if (!cam || !rect) {
        GetTransform().SetPosition(pos); // no screen to place it on: sit at the creature
        return;
    }
    glm::vec3 screen = cam->WorldToScreenPoint(pos);
    float scale = 1.0f;
    if (Engine::UI::Canvas* canvas = m_canvas.Get()) scale = canvas->ScaleFactor();
    if (scale <= 0.0f) scale = 1.0f;
    rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
    rect->anchoredPosition = glm::vec2(screen.x + m_spreadX, screen.y + risePixels * t) / scale;
    rect->UpdateLayout();
}

} // namespace Varkoss
