#pragma once

namespace Lumet::SDK {

/// Registers the SDK layer's settings assets and components by name.
void RegisterSDKTypes();

} // namespace Lumet::SDK
