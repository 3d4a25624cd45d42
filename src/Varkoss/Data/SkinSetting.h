#pragma once
#include "GameBase/LocalAsset.h"

#include <string>
#include <vector>

namespace Varkoss {

/// Skin templates, as resource paths; no game code reads them yet.
class SkinSetting : public GameBase::LocalAsset<SkinSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Settings/SkinSetting"};

    std::vector<std::string> RoleSkins;
    std::vector<std::string> BoardSkins;
    std::vector<std::string> EnvSkins;

    /// The template path at a 0-based position, or null outside the array.
    const std::string* GetRoleSkin(int id) const;
    const std::string* GetBoardSkin(int id) const;
    const std::string* GetEnvSkin(int id) const;

    template <class V> void VisitFields(V& v) {
        v("RoleSkins", RoleSkins);
        v("BoardSkins", BoardSkins);
        v("EnvSkins", EnvSkins);
    }
};

} // namespace Varkoss
