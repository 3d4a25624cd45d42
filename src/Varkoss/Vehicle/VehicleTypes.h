#pragma once

namespace Varkoss {

/// Registers the vehicle library's docks and components with the engine (so templates can name
/// them) and its module classes with ModuleFactory. Safe to call more than once.
void RegisterVehicleTypes();

} // namespace Varkoss
