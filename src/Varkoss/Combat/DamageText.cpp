#include "Varkoss/Combat/DamageText.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/RuntimeLocal.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/Canvas.h"
#include "GameBase/Pool/Pool.h"
#include "GameBase/ResourceManager.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/World/GameWorld.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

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

namespace {
/// The main camera's world-to-viewport mapping, kept for the rest of a frame once asked twice: a
/// crowd is hit hundreds of times in one, and building the mapping costs far more than applying
/// it. Dropped when the camera itself was moved, turned or zoomed meanwhile.
struct ViewCache {
    uint64_t frame = 0;
    bool valid = false;
    Engine::Ref<Engine::Camera> cam;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float orthographicSize = 0.0f;
    glm::vec4 viewportRect{0.0f};
    /// Built at the second ask of the frame.
    bool mapped = false;
    Engine::Affine2D toScreen;
    Engine::RectI rect;

    bool Holds(uint64_t now, const Engine::Camera& c) const {
        const Engine::Transform& t = c.GetTransform();
        return valid && frame == now && t.localPosition == localPosition &&
               t.localRotation == localRotation && c.orthographicSize == orthographicSize &&
               c.viewportRect == viewportRect;
    }
};

/// The camera's world-to-screen mapping, bit for bit: the draw mapping is it with y flipped (an
/// exact sign change of the matrix's second row), and the screen point of the origin is its shift.
Engine::Affine2D ScreenMapping(const Engine::Camera& cam) {
    Engine::Affine2D a = cam.WorldToDrawPixels();
    a.m[0][1] = -a.m[0][1];
    a.m[1][1] = -a.m[1][1];
    a.t = glm::vec2(cam.WorldToScreenPoint(glm::vec3(0.0f)));
    return a;
}

bool InView(const glm::vec3& v) {
    // A margin of an eighth of the view: a creature just outside may walk in within the showing.
    constexpr float kMargin = 0.125f;
    return v.x >= -kMargin && v.x <= 1.0f + kMargin && v.y >= -kMargin && v.y <= 1.0f + kMargin;
}
} // namespace

bool DamageText::OnScreen(const glm::vec3& world) {
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    if (!runtime) return true; // no runtime, no camera
    ViewCache& view = Engine::RuntimeLocal<ViewCache>::Get();
    const uint64_t now = runtime->GetTime().frameCount;
    Engine::Camera* cam = view.valid && view.frame == now ? view.cam.Get() : nullptr;
    if (!cam || !view.Holds(now, *cam)) {
        // The first ask of a frame goes straight to the camera: most frames of a small battle
        // ask once, and the mapping would cost them more than it saves.
        view.valid = false;
        cam = Engine::Camera::Main();
        if (!cam) return true;
        const Engine::Transform& t = cam->GetTransform();
        view.frame = now;
        view.cam = Engine::Ref<Engine::Camera>(cam);
        view.localPosition = t.localPosition;
        view.localRotation = t.localRotation;
        view.orthographicSize = cam->orthographicSize;
        view.viewportRect = cam->viewportRect;
        view.mapped = false;
        view.valid = true;
        return InView(cam->WorldToViewportPoint(world));
    }
    if (!view.mapped) {
        view.toScreen = ScreenMapping(*cam);
        view.rect = cam->PixelRect();
        view.mapped = true;
    }
    // As the camera's WorldToViewportPoint maps it.
    const glm::vec2 s = view.toScreen.Apply({world.x, world.y});
    const Engine::RectI& r = view.rect;
    return InView({r.w ? (s.x - r.x) / r.w : 0.0f, r.h ? (s.y - r.y) / r.h : 0.0f, 0.0f});
}

std::shared_ptr<Engine::Template> DamageText::GetObj(int type) {
    // Every shown number asks: the few styles found are kept by kind, so most asks build no
    // path and search no table.
    struct Found {
        std::vector<std::pair<int, std::shared_ptr<Engine::Template>>> byType;
    };
    auto& found = Engine::RuntimeLocal<Found>::Get().byType;
    for (const auto& [kind, tmpl] : found)
        if (kind == type) return tmpl;
    static std::string path;
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof(digits), type);
    (void)ec;
    path.assign(PATH_PREFIX);
    path.append(digits, end);
    auto tmpl = GameBase::ResourceManager::Instance()->Load<Engine::Template>(path, true);
    if (tmpl) found.emplace_back(type, tmpl); // a missing one is asked (and reported) again
    return tmpl;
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
