/*
 * Finds or creates the application root, which keeps one manager per type and sums up unscaled
 * frame time. Manager requests from elsewhere pass through detail::AddManager to Instance, and
 * from there to the member AddManager, which looks in the registry, then the scene, and only then
 * creates a child object.
 */
#include "GameBase/GameMain.h"

#include "Engine/Core/Runtime.h"
#include "GameBase/GameBaseSetting.h"
#include "GameBase/LogManager.h"
#include "GameBase/TypeName.h"

namespace GameBase {

GameMain* GameMain::Instance() {
    if (m_instance) return m_instance.Get();
    Engine::Runtime& rt = Engine::Runtime::Current();
    if (GameMain* found = rt.FindObjectOfType<GameMain>(true)) {
        m_instance = found;
        return found;
    }
    Engine::SceneObject* obj = rt.CreateObject("GameMain");
    // Awake sets m_instance.
    GameMain* root = obj->AddComponent<GameMain>();
    m_instance = root;
    return root;
}

void GameMain::Awake() {
    // Must come before AddManager below, which reaches the root through Instance. A root that is
    // already set is kept.
    if (!m_instance) m_instance = this;
    GetSceneObject()->SetKeepAlive(true);
    if (auto setting = GameBaseSetting::Asset()) {
        GetSceneObject()->GetRuntime().SetTargetFrameRate(setting->fps);
        if (setting->enableLog) AddManager<LogManager>();
    }
}

void GameMain::Update() {
    m_gameTime += GetSceneObject()->GetRuntime().GetTime().unscaledDeltaTime;
}

void GameMain::OnDestroy() {
    // A second root being destroyed must not clear the reference to the current one.
    if (m_instance.Get() == this) m_instance.Reset();
}

void GameMain::Vibrate() {
    GetSceneObject()->GetRuntime().GetBackend().Vibrate();
}

ManagerBase<>* GameMain::AddManager(const detail::ManagerRecipe& recipe) {
    if (auto it = managerDict.find(recipe.type); it != managerDict.end()) {
        if (ManagerBase<>* existing = it->second.Get()) return existing;
        // The entry's manager no longer exists, so it is forgotten and looked up or made again.
        managerDict.erase(it);
    }
    ManagerBase<>* manager = recipe.findInScene();
    if (!manager) {
        Engine::Runtime& rt = GetSceneObject()->GetRuntime();
        Engine::SceneObject* child = rt.CreateObject(ShortTypeName(*recipe.info), GetSceneObject());
        manager = static_cast<ManagerBase<>*>(child->AddComponent(recipe.make()));
    }
    managerDict[recipe.type] = manager;
    return manager;
}

namespace detail {
ManagerBase<>* AddManager(const ManagerRecipe& recipe) {
    return GameMain::Instance()->AddManager(recipe);
}
} // namespace detail

} // namespace GameBase
