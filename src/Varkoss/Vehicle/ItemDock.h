#pragma once
#include "Engine/Resources/Template.h"
#include "Varkoss/Data/GameItemData.h"
#include "Varkoss/Entity/ActorDock.h"

#include <memory>

namespace Varkoss {

/// A passive marker a destroyed obstacle leaves behind; no game rule consumes it.
class ItemDock : public ActorDock {
public:
    GameItemData Data;

    /// params[0] is the GameItemData (by value or shared); then the default modules.
    void Init(const InitParams& param) override;

    /// "Prefab/Actor/Item/Item{type}"; null when it does not load.
    static std::shared_ptr<Engine::Template> GetObj(const GameItemData& data);
};

} // namespace Varkoss
