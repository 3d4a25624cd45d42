#pragma once
#include <string_view>

namespace Engine {

/// Implemented by components that want the frame events of the frame animator on their object
/// ("Shoot", "JumpStart", …). Called during the animator's frame update.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(std::string_view name) = 0;
};

} // namespace Engine
