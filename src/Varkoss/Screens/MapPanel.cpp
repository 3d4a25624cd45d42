/*
 * Draws the level table as a row of nodes and colours each by progress. NodeStates compares the
 * table with the player's progress, and Refresh turns its result into objects each time the panel
 * is enabled. Nodes are kept and reused: Refresh adds those it lacks, hides the surplus, then sets
 * place, size and colour again on the ones in use. A node's position among the children is its
 * index in the table.
 */
#include "Varkoss/Screens/MapPanel.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "GameBase/ResourceManager.h"
#include "Varkoss/Data/LevelSetting.h"
#include "Varkoss/Progress/PlayerDataManager.h"

#include <algorithm>

namespace Varkoss {

namespace {

constexpr float NODE_SIZE = 64.0f;
const Engine::Color CLEARED_COLOR{0.30f, 0.72f, 0.42f, 1.0f};
const Engine::Color NEXT_COLOR{0.98f, 0.78f, 0.24f, 1.0f};
const Engine::Color LOCKED_COLOR{0.36f, 0.42f, 0.52f, 1.0f};

// Gives the object a RectTransform at once, since the callers dereference it without a check.
Engine::SceneObject* Child(Engine::SceneObject* parent, const std::string& name) {
    Engine::SceneObject* obj = parent->GetRuntime().CreateObject(name, parent);
    obj->UseRectTransform();
    return obj;
}

} // namespace

std::vector<MapPanel::NodeState> MapPanel::NodeStates() {
    std::vector<NodeState> states;
    auto table = LevelSetting::Asset();
    // Without a table the list is empty, so Refresh adds no node and hides those already there.
    if (!table) return states;
    const int done = PlayerDataManager::Instance()->PlayerInfo().maxCompletedLevel;
    const LevelData* next = PlayerDataManager::Instance()->GetNextLevel();
    for (const LevelData& level : table->levelList) {
        // The next level is tested first, so it is highlighted even if its id is not above the
        // completed one. With 3 completed and 4 next, ids 1 to 3 are cleared, 4 is next and 5
        // onwards are locked.
        if (next && level.id == next->id)
            states.push_back(NodeState::Next);
        else if (level.id <= done)
            states.push_back(NodeState::Cleared);
        else
            states.push_back(NodeState::Locked);
    }
    return states;
}

void MapPanel::OnEnable() {
    Refresh();
}

void MapPanel::Refresh() {
    Engine::SceneObject* parent = NodeParent.Get();
    if (!parent) return;
    const std::vector<NodeState> states = NodeStates();
    auto sprite =
        GameBase::ResourceManager::Instance()->Load<Engine::Sprite>("Sprite/UI/GameUI/Circle", true);
    auto ring = GameBase::ResourceManager::Instance()->Load<Engine::Sprite>("Sprite/UI/GameUI/Ring", true);
    // Each pass adds one child, which ends the loop. Children already under the parent count as
    // nodes, so anything else placed there would shift the numbering.
    while (static_cast<int>(parent->ChildCount()) < static_cast<int>(states.size())) {
        const int index = static_cast<int>(parent->ChildCount());
        Engine::SceneObject* node = Child(parent, "Node" + std::to_string(index + 1));
        node->AddComponent<Engine::UI::Image>()->sprite = sprite;
        // The names "Halo" and "Cleared" are what the second loop searches for, so they must stay
        // the same in both places.
        Engine::SceneObject* halo = Child(node, "Halo");
        halo->GetRectTransform()->sizeDelta = {NODE_SIZE + 22.0f, NODE_SIZE + 22.0f};
        auto* haloImage = halo->AddComponent<Engine::UI::Image>();
        haloImage->sprite = ring;
        haloImage->raycastTarget = false;
        Engine::SceneObject* label = Child(node, "Label");
        label->GetRectTransform()->sizeDelta = {NODE_SIZE, NODE_SIZE};
        auto* text = label->AddComponent<Engine::UI::Text>();
        text->text = std::to_string(index + 1);
        text->fontSize = 30;
        text->alignment = Engine::UI::TextAnchor::MiddleCenter;
        text->wrap = false;
        text->raycastTarget = false;
        Engine::SceneObject* mark = Child(node, "Cleared");
        Engine::RectTransform& markRect = *mark->GetRectTransform();
        // Half the node plus a gap: -32 - 22 = -54, below the circle.
        markRect.anchoredPosition = {0.0f, -NODE_SIZE * 0.5f - 22.0f};
        markRect.sizeDelta = {120.0f, 30.0f};
        auto* markText = mark->AddComponent<Engine::UI::Text>();
        markText->text = "已通关";
        markText->fontSize = 20;
        markText->alignment = Engine::UI::TextAnchor::MiddleCenter;
        markText->wrap = false;
        markText->raycastTarget = false;
    }
    // Spread the nodes along the panel's width, alternating up and down like a trail.
    const size_t count = states.size();
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        Engine::SceneObject* node = parent->GetChild(i);
        node->SetActive(i < count);
        if (i >= count) continue;
        Engine::RectTransform& rect = *node->GetRectTransform();
        // Five nodes land at 0.1, 0.3, 0.5, 0.7 and 0.9 of the width. A single node is centred,
        // which also avoids dividing by zero.
        const float t =
            count == 1 ? 0.5f : 0.1f + 0.8f * static_cast<float>(i) / static_cast<float>(count - 1);
        rect.anchorMin = rect.anchorMax = {t, 0.5f};
        rect.anchoredPosition = {0.0f, i % 2 == 0 ? 18.0f : -18.0f};
        rect.sizeDelta = {NODE_SIZE, NODE_SIZE};
        const NodeState state = states[i];
        if (auto* image = node->GetComponent<Engine::UI::Image>())
            image->color = state == NodeState::Cleared ? CLEARED_COLOR
                           : state == NodeState::Next  ? NEXT_COLOR
                                                       : LOCKED_COLOR;
        // Set on both outcomes, because a reused node may still carry the halo or the mark of its
        // earlier state.
        if (Engine::SceneObject* halo = node->Find("Halo")) halo->SetActive(state == NodeState::Next);
        if (Engine::SceneObject* mark = node->Find("Cleared")) mark->SetActive(state == NodeState::Cleared);
    }
}

} // namespace Varkoss
