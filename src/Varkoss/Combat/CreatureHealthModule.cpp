#include "Varkoss/Combat/CreatureHealthModule.h"

#include "Engine/Render/SpriteRenderer.h"
#include "GameBase/Pool/Pool.h"
#include "GameBase/Tool/Tween/TweenExt.h"
#include "Varkoss/Combat/CombatFx.h"
#include "Varkoss/Combat/DamageText.h"
#include "Varkoss/Data/AudioSetting.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Data/VFXSetting.h"
#include "Varkoss/Entity/EnergyHolder.h"
#include "Varkoss/World/GameWorld.h"
#include "Varkoss/World/LevelKeeper.h"

#include <algorithm>
#include <cmath>

namespace Varkoss {

namespace Tw = GameBase::Tool::Tween;

namespace {
constexpr Engine::Color HURT_COLOR{1.0f, 0.0f, 0.0f, 1.0f};
constexpr float HURT_FLASH_SECONDS = 0.1f;
/// Name of the bar's fill under the health bar object; the bar's own sprite serves otherwise.
constexpr const char* HEALTH_BAR_FILL = "Fill";

Engine::SpriteRenderer* HealthBarSprite(Engine::SceneObject* bar) {
    if (!bar) return nullptr;
    if (Engine::SceneObject* fill = bar->Find(HEALTH_BAR_FILL))
        if (auto* sprite = fill->GetComponent<Engine::SpriteRenderer>()) return sprite;
    return bar->GetComponent<Engine::SpriteRenderer>();
}

float SpriteWidth(const Engine::SpriteRenderer& sprite) {
    if (sprite.drawMode == Engine::SpriteDrawMode::Sliced) return sprite.size.x;
    return sprite.sprite ? sprite.sprite->Size().x : 0.0f;
}
} // namespace

CreatureHealthModule::~CreatureHealthModule() = default;

void CreatureHealthModule::Awake() {
    m_hurtParams.resize(3);
    if (Engine::SceneObject* body = Dock()->body.Get()) {
        m_bodySprite = body->GetComponent<Engine::SpriteRenderer>();
        std::vector<Engine::SpriteRenderer*> all;
        body->GetComponentsInChildren(all, true);
        for (Engine::SpriteRenderer* r : all)
            if (r != m_bodySprite.Get()) m_boneSpritesList.emplace_back(r);
        m_bonesTweener.resize(m_boneSpritesList.size());
    }
    if (Engine::SpriteRenderer* bar = BarSprite(Dock()->healthBar.Get()))
        healthBarBaseWidth = SpriteWidth(*bar);
}

Engine::SpriteRenderer* CreatureHealthModule::BarSprite(Engine::SceneObject* bar) {
    // Found by name once per bar, not on every hit.
    if (bar != m_barSpriteOf.Get() || !m_barSprite) {
        m_barSpriteOf = Engine::Ref<Engine::SceneObject>(bar);
        m_barSprite = Engine::Ref<Engine::SpriteRenderer>(HealthBarSprite(bar));
        const LevelKeeper* keeper = bar ? bar->GetComponent<LevelKeeper>() : nullptr;
        m_barKeepsLevel = keeper && keeper->KeepsLevel();
    }
    return m_barSprite.Get();
}

void CreatureHealthModule::Init(const InitParams&) {
    m_carDock = dynamic_cast<EnergyHolder*>(Dock());
    eventHealth.UnBindAll();
    m_tmpHurt = 0.0f;
    // Numbers still waiting belong to the previous life: give them back now.
    for (auto& text : m_damageQueue)
        if (DamageText* t = text.Get()) GameWorld::Pool()->Despawn(t);
    m_damageQueue.clear();
    m_textsQueued = false;
    nextDamageTime = 0.0f;
    m_hideHPDelay = Dock()->TeamID == 1 ? PLAYER_HP_BAR_DELAY : ENEMY_HP_BAR_DELAY;
    UpdateHealth();
    m_shield = 0;
    ChangeShieldVFX();
    if (Engine::SpriteRenderer* s = m_bodySprite.Get()) s->color = Engine::Color::White();
    for (auto& bone : m_boneSpritesList)
        if (Engine::SpriteRenderer* s = bone.Get()) s->color = Engine::Color::White();
}

void CreatureHealthModule::SetHealth(int health) {
    eventHealth.SetValue(health);
    ChangeShowHP(health);
}

void CreatureHealthModule::SetShield(int shield) {
    m_shield = shield;
    ChangeShieldVFX();
}

void CreatureHealthModule::TakeHurt(int hurt, int hurtType) {
    CreatureDock* dock = Dock();
    if (!Enable() || dock->IsDead || m_dying) return;
    hurt = std::max(hurt, 0); // a hurt never heals

    m_hurtParams[0] = this;
    m_hurtParams[1] = hurt;
    m_hurtParams[2] = hurtType;
    GameBase::EventManager::Instance()->Broadcast(ON_HURT, m_hurtParams);
    CombatFx::PlaySound(AudioSetting::Get(&AudioSetting::Hit));
    // A handler may have killed or disabled the creature.
    if (!Enable() || dock->IsDead || m_dying) return;

    if (m_shield >= hurt) {
        SetShield(m_shield - hurt);
        return;
    }
    hurt -= m_shield;
    SetShield(0);

    if (m_carDock) {
        const float cost = GameSetting::Get(&GameSetting::hurtEnergyCost);
        // Without a positive price the energy cannot soak anything (it would make the car immortal).
        if (cost > 0.0f) {
            const float energy = m_carDock->Energy();
            if (energy >= cost * static_cast<float>(hurt)) {
                m_carDock->SetEnergy(energy - cost * static_cast<float>(hurt));
                return;
            }
            const int k = static_cast<int>(std::floor(energy / cost));
            if (k > 0) {
                m_carDock->SetEnergy(energy - cost * static_cast<float>(k));
                hurt -= k;
            }
        }
    }

    HurtAnime();
    if (hurt < Health()) {
        SetHealth(Health() - hurt);
    } else {
        SetHealth(0);
        // "Dead" goes out before IsDead is raised: its handlers (the enemy's control module)
        // guard against a second death of one life with that very flag. m_dying keeps a hurt
        // dealt by a handler from killing twice meanwhile.
        m_dying = true;
        dock->Call("Dead");
        m_dying = false;
        dock->IsDead = true;
    }
}

void CreatureHealthModule::TakeHurt(float hurt, int hurtType) {
    m_tmpHurt += hurt;
    if (m_tmpHurt > 1.0f) {
        const float whole = std::floor(m_tmpHurt);
        m_tmpHurt -= whole;
        TakeHurt(static_cast<int>(whole), hurtType);
    }
}

void CreatureHealthModule::Heal(int heal) {
    const CreatureData* data = Dock()->CData();
    const int maxHealth = data ? data->maxHealth : Health();
    SetHealth(std::min(Health() + heal, maxHealth));
}

void CreatureHealthModule::AddShield(int shield) {
    SetShield(m_shield + shield);
}

void CreatureHealthModule::UpdateHealth() {
    if (const CreatureData* data = Dock()->CData()) SetHealth(data->maxHealth);
}

namespace {
/// A 0.1-second ping-pong from white to red and back on one sprite renderer.
std::shared_ptr<Tw::Tweener> MakeFlash(Engine::SpriteRenderer& sprite) {
    sprite.color = Engine::Color::White();
    auto tween = Tw::TweenExt::DoAction<Engine::SpriteRenderer>(
        sprite,
        [](Engine::SpriteRenderer& r, float f) {
            r.color = Engine::Color::Lerp(Engine::Color::White(), HURT_COLOR, f);
        },
        HURT_FLASH_SECONDS);
    if (tween) tween->SetMode(Tw::TweenMode::PingPong);
    return tween;
}

void Flash(Engine::SpriteRenderer* sprite, std::shared_ptr<Tw::Tweener>& tween) {
    if (!sprite) return;
    if (tween && tween->Target())
        tween->Rewind(); // made on the first hurt, replayed after
    else
        tween = MakeFlash(*sprite);
}
} // namespace

void CreatureHealthModule::HurtAnime() {
    Flash(m_bodySprite.Get(), m_colorTweener);
    for (size_t i = 0; i < m_boneSpritesList.size(); ++i)
        Flash(m_boneSpritesList[i].Get(), m_bonesTweener[i]);
}

void CreatureHealthModule::ChangeShowHP(int hp) {
    CreatureDock* dock = Dock();
    Engine::SceneObject* bar = dock->healthBar.Get();
    if (!bar) return;
    bar->SetActive(true);
    m_barUp = true;
    SetIdleHooks(0); // LateUpdate keeps it level and hides it
    bar->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); // kept level only while shown
    if (Engine::SpriteRenderer* sprite = BarSprite(bar)) {
        const CreatureData* data = dock->CData();
        const int maxHealth = data ? data->maxHealth : 0;
        const float ratio = maxHealth > 0 ? std::clamp(static_cast<float>(hp) / maxHealth, 0.0f, 1.0f) : 0.0f;
        const float width = healthBarBaseWidth * ratio;
        sprite->size.x = width;
        if (sprite->GetSceneObject() != bar)
            sprite->GetTransform().localPosition.x = -0.5f * (healthBarBaseWidth - width);
    }
    m_hideHPBarTime = GameWorld::GameTime() + m_hideHPDelay;
}

void CreatureHealthModule::ChangeShieldVFX() {
    GameBase::Pool* pool = GameWorld::Pool();
    if (m_shield > 0 && !m_shieldVFX) {
        Engine::SceneObject* vfx = CombatFx::SpawnVFX(VFXSetting::Get(&VFXSetting::Shield),
                                                      GetTransform().Position(), GameBase::Pool::NO_LIFETIME);
        if (vfx) {
            m_shieldVFX = pool->MakeRef(vfx);
            m_holdsShieldVFX = true;
            SetIdleHooks(0); // LateUpdate keeps it on the creature
        }
    } else if (m_shield <= 0 && m_shieldVFX) {
        pool->Despawn(m_shieldVFX.Get());
        m_shieldVFX.Reset();
        m_holdsShieldVFX = false;
    }
}

void CreatureHealthModule::DamageEnqueue(DamageText* text) {
    if (!text) return;
    text->GetSceneObject()->SetActive(false);
    GameBase::Pool* pool = GameWorld::Pool();
    while (m_damageQueue.size() >= MAX_QUEUED_DAMAGE_TEXTS) {
        if (DamageText* oldest = m_damageQueue.front().Get()) pool->Despawn(oldest);
        m_damageQueue.pop_front();
    }
    m_damageQueue.push_back(pool->MakeRef(text));
    m_textsQueued = true;
    SetIdleHooks(0); // LateUpdate shows it
}

void CreatureHealthModule::LateUpdate() {
    if (Engine::SceneObject* vfx = m_holdsShieldVFX ? m_shieldVFX.Get() : nullptr)
        vfx->GetTransform().SetPosition(GetTransform().Position());

    const float now = GameWorld::GameTime();
    // A hidden bar is left as it is (ChangeShowHP straightens it as it shows): a crowd's hidden
    // bars would cost a turn each every frame. A bar that levels itself is not even looked at
    // until its time is up.
    if (m_barUp) {
        if (now > m_hideHPBarTime) {
            if (Engine::SceneObject* bar = Dock()->healthBar.Get()) bar->SetActive(false);
            m_barUp = false;
        } else if (!m_barKeepsLevel) {
            Engine::SceneObject* bar = Dock()->healthBar.Get();
            if (bar && bar->ActiveSelf())
                bar->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            else
                m_barUp = false; // hidden or gone meanwhile
        }
    }

    while (m_textsQueued && now > nextDamageTime) {
        DamageText* text = m_damageQueue.front().Get();
        m_damageQueue.pop_front();
        m_textsQueued = !m_damageQueue.empty();
        if (!text) continue; // returned to the pool meanwhile: skip to the next one
        nextDamageTime = now + DAMAGE_TEXT_INTERVAL;
        text->GetSceneObject()->SetActive(true);
        text->ShowDamage(this);
        text->SetSpread(m_damageShown++);
        break;
    }
    // Nothing to follow, hide or show until a hurt, a shield or a number wakes it: most of a
    // crowd is at rest most of the time.
    if (!(m_holdsShieldVFX && m_shieldVFX) && !m_barUp && !m_textsQueued)
        SetIdleHooks(Engine::kLateUpdateHook);
}

void CreatureHealthModule::OnDisable() {
    eventHealth.UnBindAll();
    if (m_colorTweener && !m_colorTweener->IsFinish()) m_colorTweener->Stop();
    m_colorTweener.reset();
    for (auto& tween : m_bonesTweener) {
        if (tween && !tween->IsFinish()) tween->Stop();
        tween.reset();
    }
    if (m_shieldVFX) {
        GameWorld::Pool()->Despawn(m_shieldVFX.Get());
        m_shieldVFX.Reset();
        m_holdsShieldVFX = false;
    }
}

} // namespace Varkoss
