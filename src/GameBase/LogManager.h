#pragma once
#include "GameBase/ManagerBase.h"

namespace GameBase {

/// Writes the engine's log stream to dated files under the data folder.
/// (Placeholder until the file writer lands: it only exists.)
class LogManager : public ManagerBase<LogManager> {};

} // namespace GameBase
