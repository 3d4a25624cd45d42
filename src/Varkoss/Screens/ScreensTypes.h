#pragma once

namespace Varkoss {

/// Registers the screens and their items under the names their templates use.
void RegisterScreensTypes();

} // namespace Varkoss
