#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Runtime.h"
#include "GameBase/GameMain.h"

namespace GameBase {

/// A component singleton: the one found in the scene, else a new one on the GameMain object.
template <class T> class MonoSingleton : public Engine::Component {
public:
    static T* Instance() {
        if (s_instance) return s_instance.Get();
        if (T* found = Engine::Runtime::Current().FindObjectOfType<T>(true)) {
            s_instance = found;
            return found;
        }
        T* made = GameMain::Instance()->GetSceneObject()->template AddComponent<T>();
        s_instance = made;
        return made;
    }
    static bool HasInstance() { return static_cast<bool>(s_instance); }

    /// The first one awoken becomes the singleton; a later one stays alive but is not it.
    void Awake() override {
        if (!s_instance) s_instance = static_cast<T*>(this);
    }

private:
    static inline Engine::Ref<T> s_instance;
};

} // namespace GameBase
