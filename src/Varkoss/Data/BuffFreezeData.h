#pragma once
#include "Varkoss/Data/BuffData.h"

namespace Varkoss {

/// Freeze: the creature stops for `time` seconds.
struct BuffFreezeData : BuffData {};

} // namespace Varkoss
