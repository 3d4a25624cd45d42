/*
 * Makes a column of child sprites scroll without end by moving the one that has left the view to
 * the opposite end. Awake sorts the sprites from lowest to highest, and Update relies on that
 * order, rotating the list with each move. At most one sprite moves per update.
 */
#include "Varkoss/Battle/ChildrenLoopHelper.h"

#include "Engine/Render/SpriteRenderer.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Battle/ScreenSpaceHelper.h"

#include <algorithm>

namespace Varkoss {

float ChildrenLoopHelper::SpriteHeight(Engine::SceneObject& obj) {
    auto* sprite = obj.GetComponent<Engine::SpriteRenderer>();
    if (!sprite) return 0.0f;
    glm::vec2 lo, hi;
    sprite->GetBounds(lo, hi);
    return hi.y - lo.y;
}

void ChildrenLoopHelper::Awake() {
    Engine::SceneObject* self = GetSceneObject();
    m_spriteList.clear();
    for (size_t i = 0; i < self->ChildCount(); ++i) {
        Engine::SceneObject* child = self->GetChild(i);
        if (child->GetComponent<Engine::SpriteRenderer>()) m_spriteList.emplace_back(child);
    }
    std::stable_sort(m_spriteList.begin(), m_spriteList.end(), [](const auto& a, const auto& b) {
        return a->GetTransform().localPosition.y < b->GetTransform().localPosition.y;
    });
    // Starting from the current view height keeps the first Update from seeing a jump as
    // scrolling.
    m_tempHeight = GameController::HasInstance() ? GameController::Instance()->ViewPos.y : 0.0f;
}

void ChildrenLoopHelper::Update() {
    if (!VerticleLoop || m_spriteList.size() < 2) return;
    const float viewY = GameController::HasInstance() ? GameController::Instance()->ViewPos.y : 0.0f;
    Engine::SceneObject* lowest = m_spriteList.front().Get();
    Engine::SceneObject* highest = m_spriteList.back().Get();
    if (!lowest || !highest) return;
    const float lowH = SpriteHeight(*lowest);
    const float highH = SpriteHeight(*highest);
    // The sprite must be wholly below the screen, half its height past the edge, and the view must
    // be rising.
    if (m_tempHeight < viewY &&
        lowest->GetTransform().Position().y < ScreenSpaceHelper::BottomY() - lowH * 0.5f) {
        glm::vec3 p = lowest->GetTransform().localPosition;
        // Heights 4 and 6 with the highest at y 10 give 15: for centred, unscaled sprites, both
        // edges meet at 13.
        p.y = highest->GetTransform().localPosition.y + (lowH + highH) * 0.5f;
        lowest->GetTransform().localPosition = p;
        std::rotate(m_spriteList.begin(), m_spriteList.begin() + 1, m_spriteList.end());
    } else if (m_tempHeight > viewY &&
               highest->GetTransform().Position().y > ScreenSpaceHelper::TopY() + highH * 0.5f) {
        glm::vec3 p = highest->GetTransform().localPosition;
        p.y = lowest->GetTransform().localPosition.y - (lowH + highH) * 0.5f;
        highest->GetTransform().localPosition = p;
        // Reverse iterators bring the last entry to the front, keeping the order lowest to
        // highest.
        std::rotate(m_spriteList.rbegin(), m_spriteList.rbegin() + 1, m_spriteList.rend());
    }
    m_tempHeight = viewY;
}

} // namespace Varkoss
