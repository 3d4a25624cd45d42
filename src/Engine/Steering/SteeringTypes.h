#pragma once

namespace Engine::Steering {

/// Registers NavAgent with the TypeRegistry so templates can list it
/// ({"type": "NavAgent", "radius": 0.6}). Safe to call more than once.
void RegisterSteeringTypes();

} // namespace Engine::Steering
