#pragma once

namespace Varkoss {

/// The obstacle dock, its modules and the map's obstacle list.
void RegisterObstacleTypes();

} // namespace Varkoss
