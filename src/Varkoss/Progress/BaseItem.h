#pragma once

namespace Varkoss {

/// The item ids of the five currencies; they live in their own profile fields, never in the bag.
enum class BaseItem : int {
    None = 0,
    Gold = 1,
    Diamond = 2,
    EngineModule = 3,
    ArmingModule = 4,
    ToolCase = 5
};

} // namespace Varkoss
