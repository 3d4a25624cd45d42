/*
 * Passes animation event names on to the referenced dock's messages.
 */
#include "Varkoss/Entity/FrameEventReceiver.h"

namespace Varkoss {

void FrameEventReceiver::CallEvent(std::string_view eventName) {
    if (ActorDock* target = dock.Get()) target->Call(eventName);
}

} // namespace Varkoss
