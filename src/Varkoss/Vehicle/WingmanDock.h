#pragma once
#include "Varkoss/Data/WingmanData.h"
#include "Varkoss/Entity/CreatureDock.h"

#include <memory>
#include <string>

namespace Engine {
class Template;
}

namespace Varkoss {

/// A small escort drone that hovers around its owner and fights on the owner's side; its
/// weapons, search and health are its template's modules.
class WingmanDock : public CreatureDock {
public:
    /// The wingman's own record (a clone); also the CData.
    std::shared_ptr<WingmanData> Data;

    CreatureData* CData() const override { return Data.get(); }
    /// Takes a wingman record as Data; any other record is ignored.
    void SetCData(std::shared_ptr<CreatureData> data) override;

    /// param[0] is the WingmanData clone: not dead, default modules added and initialised.
    void Init(const InitParams& param) override;

    /// "Prefab/Actor/Wingman/Wingman{n}", n = prefabID when set, else type.
    static std::string ObjPath(const WingmanData& data);
    static std::shared_ptr<Engine::Template> GetObj(const WingmanData& data);
};

} // namespace Varkoss
