#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "GameBase/ManagerBase.h"

#include <map>
#include <typeindex>

namespace GameBase {

/// The application root: one object for the whole run, first of all components (order -9999).
/// Holds the registry of managers (its children) and the application clock.
class GameMain : public Engine::Component {
public:
    /// The root: the one set, else one found in the scene, else a new object "GameMain".
    static GameMain* Instance();

    /// Real seconds since the root was made: the sum of unscaled frame times. Not the battle clock.
    float GameTime() const { return m_gameTime; }

    template <class T> T* AddManager() { return static_cast<T*>(detail::AddManager(detail::RecipeFor<T>())); }
    /// Asks the device to vibrate once.
    void Vibrate();
    size_t ManagerCount() const { return managerDict.size(); }

    int ExecutionOrder() const override { return -9999; }
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend ManagerBase<>* detail::AddManager(const detail::ManagerRecipe&);
    ManagerBase<>* AddManager(const detail::ManagerRecipe& recipe);

    static inline Engine::Ref<GameMain> m_instance;
    float m_gameTime = 0.0f;
    std::map<std::type_index, Engine::Ref<ManagerBase<>>> managerDict;
};

} // namespace GameBase
