#include "Varkoss/Combat/CreatureBuffModule.h"

#include "Varkoss/World/GameWorld.h"

#include <algorithm>

namespace Varkoss {

CreatureBuffModule::~CreatureBuffModule() = default;

float CreatureBuffModule::Time() {
    return GameWorld::GameTime();
}

void CreatureBuffModule::AddBuff(BuffType type) {
    AddBuff(Buff::GetBuffByType(type));
}

void CreatureBuffModule::AddBuff(std::unique_ptr<Buff> buff) {
    if (!buff) return;
    // A buff of a kind replaces the running one: its End undoes what it changed first.
    RemoveBuffByType(buff->type);
    buff->Init(*this);
    buff->Start();
    BuffList.push_back(std::move(buff));
    SetIdleHooks(0);
}

void CreatureBuffModule::IdleWhenEmpty() {
    // A crowd mostly runs no buff: its modules then cost the frame walk nothing.
    if (BuffList.empty()) SetIdleHooks(Engine::kUpdateHook);
}

void CreatureBuffModule::RemoveBuffByType(BuffType type) {
    auto it =
        std::find_if(BuffList.begin(), BuffList.end(), [type](const auto& b) { return b->type == type; });
    if (it == BuffList.end()) return;
    // Out of the list before End, so an End that adds or removes buffs sees a consistent list.
    std::unique_ptr<Buff> buff = std::move(*it);
    BuffList.erase(it);
    buff->End();
    IdleWhenEmpty();
}

Buff* CreatureBuffModule::FindBuff(BuffType type) const {
    for (const auto& b : BuffList)
        if (b->type == type) return b.get();
    return nullptr;
}

void CreatureBuffModule::Init(const InitParams& param) {
    (void)param;
    // A new life starts clean; its record is a fresh clone, so there is nothing to undo.
    BuffList.clear();
    IdleWhenEmpty();
}

void CreatureBuffModule::Update() {
    const float now = Time();
    for (size_t i = 0; i < BuffList.size();) {
        Buff* buff = BuffList[i].get();
        if (now > buff->endTime) {
            std::unique_ptr<Buff> ended = std::move(BuffList[i]);
            BuffList.erase(BuffList.begin() + static_cast<std::ptrdiff_t>(i));
            ended->End();
        } else {
            buff->Update();
            ++i;
        }
    }
    IdleWhenEmpty();
}

void CreatureBuffModule::OnDisable() {
    EndAll();
}

void CreatureBuffModule::EndAll() {
    std::vector<std::unique_ptr<Buff>> ending = std::move(BuffList);
    BuffList.clear();
    for (auto& buff : ending)
        buff->End();
    IdleWhenEmpty();
}

void CreatureBuffModule::GiveBuff(CreatureDock& target, BuffType type) {
    if (type == BuffType::None) return;
    // A killing hit has already taken the creature out of play: a buff now would never end.
    if (target.IsDead || !target.GetSceneObject()->ActiveInHierarchy()) return;
    if (auto* module = target.GetModule<CreatureBuffModule>()) module->AddBuff(type);
}

} // namespace Varkoss
