/*
 * Stores handler lists in two levels, by key type and then by key value, and calls a list's
 * handlers with the broadcast's parameters. Lists appear on first registration and are dropped
 * when emptied, along with a type's map once it has no keys left; HasKeyType depends on that.
 */
#include "GameBase/EventManager.h"

namespace GameBase {

void EventManager::Broadcast(const EventKey& key, const EventParams& param) {
    auto typeIt = m_eventDict.find(key.type);
    if (typeIt == m_eventDict.end()) return;
    auto keyIt = typeIt->second.find(key.value);
    if (keyIt == typeIt->second.end()) return;
    // Hold the list: a handler may unregister the last entry, which drops it from the map.
    std::shared_ptr<InvokeList> list = keyIt->second;
    // By position, re-reading the length: handlers added now run in this broadcast, and one
    // that removes itself makes the walk skip the entry after it.
    for (size_t i = 0; i < list->size(); ++i) {
        // This second hold keeps the delegate alive while it runs, even if it unregisters itself
        // or the list grows.
        std::shared_ptr<const EventDelegate> handler = (*list)[i];
        (*handler)(param);
    }
}

void EventManager::Register(const EventKey& key, EventDelegate handler) {
    // Both lookups create what is absent, leaving a null list pointer for a new key.
    auto& list = m_eventDict[key.type][key.value];
    if (!list) list = std::make_shared<InvokeList>();
    list->push_back(std::make_shared<const EventDelegate>(std::move(handler)));
}

void EventManager::Unregister(const EventKey& key, const EventDelegate& handler) {
    auto typeIt = m_eventDict.find(key.type);
    if (typeIt == m_eventDict.end()) return;
    auto keyIt = typeIt->second.find(key.value);
    if (keyIt == typeIt->second.end()) return;
    InvokeList& list = *keyIt->second;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (**it == handler) {
            list.erase(it);
            break;
        }
    // Erasing the key may destroy the list, so `list` must not be used after this.
    if (list.empty()) {
        typeIt->second.erase(keyIt);
        if (typeIt->second.empty()) m_eventDict.erase(typeIt);
    }
}

void EventManager::Register(Engine::Component* component) {
    auto* declarer = dynamic_cast<IDeclaresEventHandlers*>(component);
    if (!declarer) return;
    std::vector<DeclaredHandler> handlers;
    declarer->DeclareEventHandlers(handlers);
    for (auto& h : handlers)
        Register(h.key, h.handler);
}

// The handlers are declared afresh and matched by equality, so they must be built from the same
// object and method as at registration; a delegate made anew from a lambda gets a new identity and
// matches nothing.
void EventManager::Unregister(Engine::Component* component) {
    auto* declarer = dynamic_cast<IDeclaresEventHandlers*>(component);
    if (!declarer) return;
    std::vector<DeclaredHandler> handlers;
    declarer->DeclareEventHandlers(handlers);
    for (auto& h : handlers)
        Unregister(h.key, h.handler);
}

size_t EventManager::HandlerCount(const EventKey& key) const {
    auto typeIt = m_eventDict.find(key.type);
    if (typeIt == m_eventDict.end()) return 0;
    auto keyIt = typeIt->second.find(key.value);
    return keyIt == typeIt->second.end() ? 0 : keyIt->second->size();
}

} // namespace GameBase
