#pragma once
#include <any>
#include <vector>

namespace Varkoss {

/// The untyped parameter list a dock and its modules are initialised with; as a rule one
/// element, the entity's own record (a clone, see CreatureRecord).
using InitParams = std::vector<std::any>;

} // namespace Varkoss
