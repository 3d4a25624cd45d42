#pragma once

namespace Varkoss {

/// Registers the tutorial's components under the names their templates use.
void RegisterGuideTypes();

} // namespace Varkoss
