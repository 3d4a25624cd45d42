/*
 * Treats an id as a position in its own list, so reordering a list changes which path an id
 * returns.
 */
#include "Varkoss/Data/SkinSetting.h"

#include "Varkoss/Data/RecordFind.h"

namespace Varkoss {

const std::string* SkinSetting::GetRoleSkin(int id) const {
    return RecordFind::AtIndex(RoleSkins, id);
}
const std::string* SkinSetting::GetBoardSkin(int id) const {
    return RecordFind::AtIndex(BoardSkins, id);
}
const std::string* SkinSetting::GetEnvSkin(int id) const {
    return RecordFind::AtIndex(EnvSkins, id);
}

} // namespace Varkoss
