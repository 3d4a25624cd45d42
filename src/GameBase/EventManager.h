#pragma once
#include "Engine/Core/Component.h"
#include "GameBase/Delegate.h"
#include "GameBase/EventKey.h"
#include "GameBase/ManagerBase.h"

#include <any>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace GameBase {

/// The broadcast parameters: an untyped list (empty, never null, when there are none).
using EventParams = std::vector<std::any>;

/// One handler a class declares for a key (registration by declaration).
struct DeclaredHandler {
    EventKey key;
    Delegate<const EventParams&> handler;
};

/// A component that declares its handlers, for EventManager::Register(component).
class IDeclaresEventHandlers {
public:
    virtual ~IDeclaresEventHandlers() = default;
    virtual void DeclareEventHandlers(std::vector<DeclaredHandler>& out) = 0;
};

/// The event bus: delivers a broadcast under a key to every handler registered for it, in
/// registration order. Keys are strings or enumeration values (see EventKey).
class EventManager : public ManagerBase<EventManager> {
public:
    using EventDelegate = Delegate<const EventParams&>;

    void Broadcast(const EventKey& key, const EventParams& param);
    void Broadcast(const EventKey& key) { Broadcast(key, EventParams{}); }
    /// Appends a handler; one registered twice is called twice.
    void Register(const EventKey& key, EventDelegate handler);
    /// Removes the first entry with the handler's target and method.
    void Unregister(const EventKey& key, const EventDelegate& handler);
    /// Registers every handler the component's class declares (IDeclaresEventHandlers).
    void Register(Engine::Component* component);
    void Unregister(Engine::Component* component);
    size_t HandlerCount(const EventKey& key) const;
    /// Whether any handler of the key's type is left (empty maps are removed).
    bool HasKeyType(std::type_index type) const { return m_eventDict.count(type) != 0; }

private:
    using InvokeList = std::vector<std::shared_ptr<const EventDelegate>>;
    using KeyMap = std::map<std::variant<int64_t, std::string>, std::shared_ptr<InvokeList>>;
    std::unordered_map<std::type_index, KeyMap> m_eventDict;
};

} // namespace GameBase
