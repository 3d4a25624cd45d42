/*
 * Drives a battle through injected touches: each Tick reads the battle and its screen, then queues
 * a steering drag, a held rush button and at most one tap. Steering sums pushes and pulls into a
 * direction, smooths it in m_dir and overrides it for a while when the car has hardly moved.
 * Tapping walks a fixed list of priorities, and the first control that qualifies wins. The
 * steering and rush fingers stay down between calls, recorded in m_steering and m_rushing, so
 * Release has to be called once the battle ends.
 */
#include "App/Autopilot.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Render/Screen.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Combat/Skill.h"
#include "Varkoss/Entity/ActorDock.h"
#include "Varkoss/Screens/GameUI.h"
#include "Varkoss/Screens/SkillItem.h"
#include "Varkoss/Screens/TurretUIItem.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/CreatureSkillModule.h"
#include "Varkoss/Vehicle/ToolBoxDock.h"

#include <algorithm>
#include <cmath>

namespace App {

namespace {

// A vector this short has no usable direction and dividing by its length could give infinities or
// NaN, so the caller names what to use instead.
glm::vec2 Normalized(glm::vec2 v, glm::vec2 fallback) {
    const float len = glm::length(v);
    return len > 1e-4f ? v / len : fallback;
}

glm::vec2 ScreenCentre() {
    const glm::ivec2 size = Engine::Screen::Size();
    return glm::vec2(size) * 0.5f;
}

} // namespace

// Clearing the flags keeps a second Release from sending more ups and makes a later Tick press the
// fingers down afresh.
void Autopilot::Release() {
    if (m_steering) m_input.InjectPointerUp(m_lastFinger, STEER_FINGER);
    if (m_rushing) m_input.InjectPointerUp(m_rushPoint, RUSH_FINGER);
    m_steering = m_rushing = false;
}

void Autopilot::Tick(Varkoss::ClassicMode& mode) {
    if (!Varkoss::GameController::HasInstance() || !Varkoss::GameController::Instance()->IsGaming()) return;
    Varkoss::CarDock* car = mode.PlayerCar.Get();
    if (!car) return;
    const glm::vec2 carPos(car->GetTransform().Position());
    // Steering comes before the screen check, so the car is still steered while the battle screen
    // is absent or hidden; rushing and tapping need its buttons.
    Steer(mode, carPos);

    Varkoss::GameUI* screen = Varkoss::GameUI::Current();
    if (!screen || !screen->GetSceneObject()->ActiveInHierarchy()) return;
    Rush(mode, *screen, carPos);
    // A tap sets the rest to 3 and the next three calls that get here only count it down, so taps
    // are at least four calls apart. Steer and Rush run in the meantime.
    if (m_tapRest > 0) {
        --m_tapRest;
        return;
    }
    if (Engine::SceneObject* control = ChooseTap(mode, *screen)) {
        m_input.InjectClick(Varkoss::GameUI::ScreenPoint(*control), TAP_FINGER);
        m_tapRest = TAP_FRAMES;
        ++m_taps;
    }
}

void Autopilot::Steer(Varkoss::ClassicMode& mode, const glm::vec2& carPos) {
    // Every 300th call compares the position with the one saved at the last check. An escape of
    // 180 frames is over by then, so the m_escapeFrames test matters only if ESCAPE_FRAMES is
    // raised above STUCK_FRAMES.
    if (++m_stuckFrames >= STUCK_FRAMES) {
        if (m_escapeFrames == 0 && glm::length(carPos - m_stuckFrom) < STUCK_DISTANCE) {
            // Back out the way it came, a little to one side, the other side next time.
            const float turn = m_escapeLeft ? 0.5f : -0.5f;
            // Half a radian is about 29 degrees: heading (0, 1) with turn -0.5 escapes towards
            // about (-0.48, -0.88). The sideways turn is also what makes reversing work, because
            // the smoothing below would blend a heading with its exact opposite into 0.85 - 0.15 =
            // 0.7 of the old one and normalise it back to where it was.
            const glm::vec2 back = -m_dir;
            m_escapeDir = Normalized(glm::vec2(back.x * std::cos(turn) - back.y * std::sin(turn),
                                               back.x * std::sin(turn) + back.y * std::cos(turn)),
                                     back);
            m_escapeLeft = !m_escapeLeft;
            m_escapeFrames = ESCAPE_FRAMES;
        }
        m_stuckFrames = 0;
        m_stuckFrom = carPos;
    }
    glm::vec2 wanted = SteerDirection(mode, carPos);
    if (m_escapeFrames > 0) {
        --m_escapeFrames;
        wanted = m_escapeDir;
    }
    // Turn the finger gradually, as a thumb would.
    m_dir = Normalized(m_dir * 0.85f + wanted * 0.15f, wanted);
    const glm::vec2 centre = ScreenCentre();
    const glm::vec2 finger = centre + m_dir * DRAG_LENGTH_PX;
    // The finger goes down at the centre once and is then only moved, since the drag is the offset
    // from that press point.
    if (!m_steering) {
        m_input.InjectPointerDown(centre, STEER_FINGER);
        m_steering = true;
    }
    // Moves under half a pixel are not sent. The comparison is with the last position sent, so a
    // slow turn still adds up until it passes the threshold.
    if (glm::length(finger - m_lastFinger) > 0.5f) {
        m_input.InjectPointerMove(finger, STEER_FINGER);
        m_lastFinger = finger;
    }
}

// Same count as EnemiesWithin at AVOID_RADIUS. What counts as an enemy (team 2, reference still
// set, object active) is spelled out here, there and in SteerDirection, so change all three
// together.
int Autopilot::CrowdAround(Varkoss::ClassicMode& mode, const glm::vec2& carPos) const {
    int near = 0;
    for (const auto& ref : mode.TeamDict[2]) {
        Varkoss::ActorDock* enemy = ref.Get();
        if (!enemy || !enemy->GetSceneObject()->ActiveSelf()) continue;
        if (glm::length(glm::vec2(enemy->GetTransform().Position()) - carPos) < AVOID_RADIUS) ++near;
    }
    return near;
}

int Autopilot::EnemiesWithin(Varkoss::ClassicMode& mode, const glm::vec2& carPos, float radius) const {
    int near = 0;
    for (const auto& ref : mode.TeamDict[2]) {
        Varkoss::ActorDock* enemy = ref.Get();
        if (!enemy || !enemy->GetSceneObject()->ActiveSelf()) continue;
        if (glm::length(glm::vec2(enemy->GetTransform().Position()) - carPos) < radius) ++near;
    }
    return near;
}

bool Autopilot::SideHurt(Varkoss::ClassicMode& mode, float below) const {
    for (const auto& ref : mode.TeamDict[1]) {
        Varkoss::ActorDock* actor = ref.Get();
        if (!actor || !actor->GetSceneObject()->ActiveSelf()) continue;
        // Actors that are not creatures, or lack health or data, are passed over. The test is
        // strict: with a full health of 100 and below = 0.5, 49 counts as hurt and 50 does not.
        auto* creature = dynamic_cast<Varkoss::CreatureDock*>(actor);
        auto* health = actor->GetModule<Varkoss::CreatureHealthModule>();
        const Varkoss::CreatureData* data = creature ? creature->CData() : nullptr;
        if (health && data && data->maxHealth > 0 &&
            static_cast<float>(health->Health()) < below * static_cast<float>(data->maxHealth))
            return true;
    }
    return false;
}

// Judges the situation only: callers check price and cooldown, and must have checked that
// skill.Data is set.
bool Autopilot::IsUseful(const Varkoss::Skill& skill, Varkoss::ClassicMode& mode,
                         const glm::vec2& carPos) const {
    const float life = CarLife(mode);
    switch (skill.Data->Type()) {
    case Varkoss::SkillType::AddShield:
        return life < 0.85f || EnemiesWithin(mode, carPos, AVOID_RADIUS) >= 2;
    case Varkoss::SkillType::Heal:
        return life < 0.75f || SideHurt(mode, 0.5f);
    case Varkoss::SkillType::EMP: {
        const auto* emp = dynamic_cast<const Varkoss::SkillEMP*>(&skill);
        return EnemiesWithin(mode, carPos, emp ? emp->m_radius : AVOID_RADIUS) >= 3;
    }
    case Varkoss::SkillType::IceBullet:
        return EnemiesWithin(mode, carPos, 8.0f) >= 3;
    case Varkoss::SkillType::Missile:
        return EnemiesWithin(mode, carPos, 12.0f) >= 1;
    case Varkoss::SkillType::AddAtk:
    case Varkoss::SkillType::AddAtkSpeed:
        return EnemiesWithin(mode, carPos, 12.0f) >= 3;
    // A skill type without a case here is never tapped, because IsUrgent and IsDefensive also
    // answer false for it.
    default:
        return false;
    }
}

void Autopilot::Rush(Varkoss::ClassicMode& mode, Varkoss::GameUI& screen, const glm::vec2& carPos) {
    Varkoss::CarDock* car = mode.PlayerCar.Get();
    Engine::SceneObject* button = screen.RushButtonObject();
    if (!car || !car->Data || !button) return;
    const float energy = car->Data->energy > 0.0f ? car->Energy() / car->Data->energy : 0.0f;
    // Starting and stopping use different limits so the button does not flicker: a rush begins
    // above half energy with four enemies near, then holds until energy falls to 5 % or nobody is
    // near.
    if (!m_rushing && energy > RUSH_ENERGY && CrowdAround(mode, carPos) >= RUSH_CROWD) {
        // The point is kept so that the finger lifts where it went down, even if the button has
        // moved since.
        m_rushPoint = Varkoss::GameUI::ScreenPoint(*button);
        m_input.InjectPointerDown(m_rushPoint, RUSH_FINGER);
        m_rushing = true;
    } else if (m_rushing && (energy <= 0.05f || CrowdAround(mode, carPos) == 0)) {
        m_input.InjectPointerUp(m_rushPoint, RUSH_FINGER);
        m_rushing = false;
    }
}

// With room for them, level 1 wants 3 turrets and level 4 wants 6; the inner max keeps a level
// below 1 from lowering the base.
int Autopilot::WantedTurrets(const Varkoss::ClassicMode& mode) {
    return std::min(mode.maxTurretCount, BASE_TURRETS + std::max(mode.gameLevel - 1, 0));
}

float Autopilot::CarLife(Varkoss::ClassicMode& mode) const {
    Varkoss::CarDock* car = mode.PlayerCar.Get();
    auto* health = car ? car->GetModule<Varkoss::CreatureHealthModule>() : nullptr;
    const Varkoss::CreatureData* data = car ? car->CData() : nullptr;
    // Unknown health reads as full, so missing data never makes a skill look urgent.
    return health && data && data->maxHealth > 0
               ? static_cast<float>(health->Health()) / static_cast<float>(data->maxHealth)
               : 1.0f;
}

bool Autopilot::IsUrgent(const Varkoss::Skill& skill, Varkoss::ClassicMode& mode,
                         const glm::vec2& carPos) const {
    const float life = CarLife(mode);
    switch (skill.Data->Type()) {
    case Varkoss::SkillType::AddShield:
    case Varkoss::SkillType::Heal:
        return life < URGENT_LIFE;
    case Varkoss::SkillType::EMP:
        // Low health alone is not enough for the pulse: IsUseful also asks for three enemies in
        // its reach.
        return life < URGENT_LIFE && IsUseful(skill, mode, carPos);
    default:
        return false;
    }
}

// Only picks the control; Tick does the pressing. The order of the blocks is the priority, so
// moving one changes how the tool boxes are spent.
Engine::SceneObject* Autopilot::ChooseTap(Varkoss::ClassicMode& mode, Varkoss::GameUI& screen) const {
    Varkoss::CarDock* car = mode.PlayerCar.Get();
    const int carried = car && car->TurretList ? static_cast<int>(car->TurretList->size()) : 0;
    const glm::vec2 carPos = car ? glm::vec2(car->GetTransform().Position()) : glm::vec2(0.0f);
    const int boxes = mode.ToolBox.Value();

    // Without a turret the car kills next to nothing: the first one before anything else.
    if (carried == 0) {
        // Takes the first affordable turret in screen order, not the cheapest. If there is none,
        // an urgent skill may still be chosen below.
        for (Varkoss::TurretUIItem* item : screen.TurretItems())
            if (item->turretData && !item->IsColdDown() && boxes >= item->turretData->resourceCost)
                return item->GetSceneObject();
    }
    // A skill that saves the car comes first.
    int cheapestReady = -1;
    for (Varkoss::SkillItem* item : screen.SkillItems()) {
        const auto& skill = item->GetSkill();
        if (!skill || !skill->Data || skill->ColdDown() > 0.0f) continue;
        if (cheapestReady < 0 || skill->Data->cost < cheapestReady) cheapestReady = skill->Data->cost;
        if (boxes >= skill->Data->cost && IsUrgent(*skill, mode, carPos)) return item->GetSceneObject();
    }
    // In a crowd, keep enough for the next skill that turns urgent.
    const int reserve = cheapestReady > 0 && CrowdAround(mode, carPos) >= RUSH_CROWD ? cheapestReady : 0;
    // With 50 boxes and a cheapest ready skill of 20, a crowd leaves 30 to spend. Turrets and
    // upgrades are held to this figure, while skills are compared with boxes, since the reserve is
    // meant for them.
    const int spendable = boxes - reserve;

    // Sets waiting when any turret is on offer, even one that is cooling down or too dear, so the
    // caller can tell "save up" from "nothing to buy". Between equal prices the first one stays.
    auto cheapestTurret = [&](bool& waiting) -> Engine::SceneObject* {
        Engine::SceneObject* best = nullptr;
        int bestCost = 0;
        waiting = false;
        for (Varkoss::TurretUIItem* item : screen.TurretItems()) {
            if (!item->turretData) continue;
            waiting = true;
            if (item->IsColdDown() || spendable < item->turretData->resourceCost) continue;
            if (!best || item->turretData->resourceCost < bestCost) {
                best = item->GetSceneObject();
                bestCost = item->turretData->resourceCost;
            }
        }
        return best;
    };
    const bool slotFree = carried < mode.maxTurretCount;
    // The first few turrets are what kills: saved for before anything else.
    if (slotFree && carried < BASE_TURRETS) {
        bool waiting = false;
        if (Engine::SceneObject* turret = cheapestTurret(waiting)) return turret;
        // Returning null here is the saving: no useful skill or upgrade is bought until the base
        // turrets stand. Urgent skills were already dealt with above.
        if (waiting) return nullptr;
    }
    for (Varkoss::SkillItem* item : screen.SkillItems()) {
        const auto& skill = item->GetSkill();
        if (!skill || !skill->Data || skill->ColdDown() > 0.0f || !IsUseful(*skill, mode, carPos)) continue;
        // Fire power is bought with what half the next upgrade leaves over, and only into a crowd.
        const bool attack = !IsDefensive(*skill);
        // With an upgrade at 100, an attack skill of 30 needs 80 boxes. The crowd test is stricter
        // than IsUseful for a missile, which asks for just one enemy.
        if (attack && (boxes < skill->Data->cost + mode.GetUpgradeCost() / 2 ||
                       EnemiesWithin(mode, carPos, 12.0f) < ATTACK_CROWD))
            continue;
        if (boxes >= skill->Data->cost) return item->GetSceneObject();
    }
    // Then one more turret a battle level, else "upgrade all", which raises every turret at
    // once; a free slot is still filled when the upgrade is far off.
    const int upgradeCost = mode.GetUpgradeCost();
    Engine::SceneObject* upgrade = screen.UpgradeButton();
    if (slotFree && carried < WantedTurrets(mode)) {
        // Here waiting is ignored: if no turret can be bought, the boxes may go to the upgrade
        // instead.
        bool waiting = false;
        if (Engine::SceneObject* turret = cheapestTurret(waiting)) return turret;
    }
    if (upgrade && upgrade->ActiveInHierarchy() && spendable >= upgradeCost) return upgrade;
    // With 20 boxes, an upgrade costing more than 60 counts as far off.
    if (slotFree && upgradeCost > FAR_UPGRADE_FACTOR * boxes) {
        bool waiting = false;
        if (Engine::SceneObject* turret = cheapestTurret(waiting)) return turret;
    }
    // Attack skills, and any other, only from what is left over after the next upgrade, and
    // the attack skills only where they hit something.
    for (Varkoss::SkillItem* item : screen.SkillItems()) {
        const auto& skill = item->GetSkill();
        if (!skill || !skill->Data || skill->ColdDown() > 0.0f) continue;
        // Anyone with this many boxes could also pay for the upgrade on top of the reserve, which
        // is at most this skill's cost. The loop therefore finds something only while the upgrade
        // button is absent or hidden.
        if (boxes < skill->Data->cost + upgradeCost) continue;
        if (IsDefensive(*skill) || IsUseful(*skill, mode, carPos)) return item->GetSceneObject();
    }
    return nullptr;
}

bool Autopilot::IsDefensive(const Varkoss::Skill& skill) {
    switch (skill.Data->Type()) {
    case Varkoss::SkillType::AddShield:
    case Varkoss::SkillType::Heal:
    // Counting the pulse as defensive frees it from the attack skills' price and crowd rules in
    // ChooseTap.
    case Varkoss::SkillType::EMP:
        return true;
    default:
        return false;
    }
}

glm::vec2 Autopilot::SteerDirection(Varkoss::ClassicMode& mode, const glm::vec2& carPos) const {
    glm::vec2 force(0.0f);

    // Keep away from the enemies nearby, the nearest most.
    for (const auto& ref : mode.TeamDict[2]) {
        Varkoss::ActorDock* enemy = ref.Get();
        if (!enemy || !enemy->GetSceneObject()->ActiveSelf()) continue;
        const glm::vec2 away = carPos - glm::vec2(enemy->GetTransform().Position());
        const float dist = glm::length(away);
        // An enemy right on top of the car gives no direction to flee in, and would divide by
        // almost zero.
        if (dist >= AVOID_RADIUS || dist < 1e-3f) continue;
        // Squaring makes the push fade quickly: 0.75 at 3 units and about 2.1 at 1 unit. Against
        // the constant 1.2 of a tool box, a lone enemy wins only within about 2.2 units.
        const float push = (AVOID_RADIUS - dist) / AVOID_RADIUS;
        force += away / dist * push * push * 3.0f;
    }

    // Fetch the nearest tool box.
    float nearest = FETCH_RADIUS;
    glm::vec2 fetch(0.0f);
    // Only root objects are searched, so a tool box parented to something else would not be
    // fetched.
    for (const auto& root : Engine::Runtime::Current().Roots()) {
        if (!root->ActiveSelf()) continue;
        auto* box = root->GetComponent<Varkoss::ToolBoxDock>();
        if (!box || box->caught) continue;
        const glm::vec2 to = glm::vec2(root->GetTransform().Position()) - carPos;
        const float dist = glm::length(to);
        if (dist < nearest && dist > 1e-3f) {
            nearest = dist;
            fetch = to / dist;
        }
    }
    force += fetch * 1.2f;

    // Circle the middle of the map, away from its edges.
    const glm::vec2 half = mode.mapExtends;
    const float radius = glm::length(carPos);
    // Perpendicular to the line from the map's centre, this leads counterclockwise; exactly at the
    // centre it falls back to the right.
    const glm::vec2 tangent = Normalized(glm::vec2(-carPos.y, carPos.x), glm::vec2(1.0f, 0.0f));
    force += tangent * 0.6f;
    const float ring = std::min(half.x, half.y) * 0.5f;
    // The sign flips at the ring. With half extents of 40 by 30 the ring is 15: at radius 30 the
    // pull is 0.6 inwards, at 7.5 it is 0.3 outwards.
    force += Normalized(-carPos, glm::vec2(0.0f)) * ((radius - ring) / ring) * 0.6f;
    if (half.x > 0.0f && half.y > 0.0f) {
        // The edge force is zero inside the margin and grows by 1.5 per unit beyond it, so two
        // units over already gives 3.
        const float limitX = half.x - EDGE_MARGIN, limitY = half.y - EDGE_MARGIN;
        if (carPos.x > limitX) force.x -= (carPos.x - limitX) * 1.5f;
        if (carPos.x < -limitX) force.x += (-limitX - carPos.x) * 1.5f;
        if (carPos.y > limitY) force.y -= (carPos.y - limitY) * 1.5f;
        if (carPos.y < -limitY) force.y += (-limitY - carPos.y) * 1.5f;
    }
    // If the forces cancel out, the car keeps its present heading.
    return Normalized(force, m_dir);
}

} // namespace App
