/*
 * Puts NavAgent into the TypeRegistry under the string that templates name it by.
 */
#include "Engine/Steering/SteeringTypes.h"

#include "Engine/Resources/TypeRegistry.h"
#include "Engine/Steering/NavAgent.h"

namespace Engine::Steering {

void RegisterSteeringTypes() {
    TypeRegistry::Register<NavAgent>("NavAgent");
}

} // namespace Engine::Steering
