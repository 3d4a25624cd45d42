/*
 * Puts the game together on a runtime in steps: InstallSystems attaches the engine's systems, the
 * screens and the analytics sender, BootGame then registers the types, applies the options and
 * starts the root and the controller, and DestroyScene empties the scene before the runtime goes.
 * The methods keep no state of their own; some of what they set, such as the sender, the random
 * seed and the data folder, is process-wide and not tied to the runtime passed in.
 */
#include "App/GameBoot.h"

#include "Engine/Backend/Sdl/Media.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Platform/DataFolder.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Steering/SteeringSimulation.h"
#include "Engine/Steering/SteeringTypes.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Image.h"
#include "GameBase/GameBaseTypes.h"
#include "GameBase/GameMain.h"
#include "GameBase/Tool/BehaviourTree/BehaviourTreeTypes.h"
#include "GameBase/Tool/Tween/TweenBindings.h"
#include "GameBase/Tool/Tween/TweenTypes.h"
#include "GameBase/UI/FrameStatsOverlay.h"
#include "GameBase/UI/UIFrameworkTypes.h"
#include "Lumet/Analysis/AnalysisManager.h"
#include "Lumet/SDK/SDKTypes.h"
#include "Varkoss/Battle/BattleTypes.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Combat/CombatTypes.h"
#include "Varkoss/Data/DataTypes.h"
#include "Varkoss/Enemy/EnemyTypes.h"
#include "Varkoss/Entity/EntityTypes.h"
#include "Varkoss/Guide/GuideManager.h"
#include "Varkoss/Guide/GuideTypes.h"
#include "Varkoss/Screens/CampaignWindows.h"
#include "Varkoss/Screens/GameUIScreen.h"
#include "Varkoss/Screens/ScreensTypes.h"
#include "Varkoss/Vehicle/VehicleTypes.h"
#include "Varkoss/World/GameAnalytics.h"

#include <charconv>
#include <chrono>

namespace App {
namespace {

// Returns the base type so that finders for different component types share one signature; the
// accessors beside them cast back down.
template <class T> Engine::Component* FindOn(const Engine::SceneObject& obj) {
    return obj.GetComponent<T>();
}

// Colour, transparency and size tweens reach sprites and UI graphics through these.
void BindTweenTargets() {
    using namespace GameBase::Tool::Tween;
    using Engine::SpriteRenderer;
    using Engine::UI::Graphic;
    using Engine::UI::Image;
    // Finder, getter and setter of a binding must name the same type: static_cast does not check
    // the component, so a mismatch would touch the wrong memory.
    TweenBindings::BindSpriteColor(
        {&FindOn<SpriteRenderer>,
         [](const Engine::Component& c) { return static_cast<const SpriteRenderer&>(c).color; },
         [](Engine::Component& c, const Engine::Color& v) { static_cast<SpriteRenderer&>(c).color = v; }});
    TweenBindings::BindUIColor(
        {&FindOn<Graphic>, [](const Engine::Component& c) { return static_cast<const Graphic&>(c).color; },
         [](Engine::Component& c, const Engine::Color& v) { static_cast<Graphic&>(c).color = v; }});
    TweenBindings::BindImageColor(
        {&FindOn<Image>, [](const Engine::Component& c) { return static_cast<const Image&>(c).color; },
         [](Engine::Component& c, const Engine::Color& v) { static_cast<Image&>(c).color = v; }});
    TweenBindings::BindSize(
        {&FindOn<SpriteRenderer>,
         [](const Engine::Component& c) { return static_cast<const SpriteRenderer&>(c).size; },
         [](Engine::Component& c, const glm::vec2& v) { static_cast<SpriteRenderer&>(c).size = v; }});
}

} // namespace

// BootGame, the demo scene and the profile commands all get their types from this one list, so a
// registrar left out here is missing in each of them.
void GameBoot::RegisterAllTypes() {
    Engine::RegisterPhysicsTypes();
    Engine::Steering::RegisterSteeringTypes();
    Engine::RegisterMediaTypes();
    GameBase::RegisterGameBaseTypes();
    GameBase::Tool::Tween::RegisterTweenTypes();
    GameBase::Tool::BehaviourTree::RegisterBehaviourTreeTypes();
    GameBase::UI::RegisterUIFrameworkTypes();
    Lumet::SDK::RegisterSDKTypes();
    Varkoss::RegisterDataTypes();
    Varkoss::RegisterBattleTypes();
    Varkoss::RegisterEntityTypes();
    Varkoss::RegisterVehicleTypes();
    Varkoss::RegisterCombatTypes();
    Varkoss::RegisterEnemyTypes();
    Varkoss::RegisterScreensTypes();
    Varkoss::RegisterGuideTypes();
    BindTweenTargets();
}

std::unique_ptr<Engine::MediaSystems> GameBoot::InstallSystems(Engine::Runtime& runtime, bool headless) {
    auto media = Engine::InstallMedia(runtime, headless);
    Engine::Physics2D::Install(runtime);
    Engine::Steering::SteeringSimulation::Install(runtime);
    Varkoss::GameUIScreen::Install();
    Varkoss::CampaignWindows::Install();
    // The battle's floors report through the world's hook; the run's analytics layer takes the
    // events, whole numbers as numbers.
    Varkoss::GameAnalytics::SetSender(
        [](const std::string& eventID, const Varkoss::GameAnalytics::Pairs& pairs) {
            // Pairs are flattened to name, value, name, value: (level, 12) and (mode, classic)
            // become "level", 12, "mode", "classic".
            std::vector<Lumet::Analysis::AnalysisValue> args;
            for (const auto& [name, value] : pairs) {
                args.emplace_back(name);
                int64_t number = 0;
                const char* end = value.data() + value.size();
                const auto [stop, ec] = std::from_chars(value.data(), end, number);
                // Only text that is a whole number from end to end is sent as one: "12" and "-3"
                // are, while "12.5" stops at the point and a number beyond int64_t fails, so both
                // stay text.
                if (!value.empty() && ec == std::errc() && stop == end)
                    args.emplace_back(number);
                else
                    args.emplace_back(value);
            }
            // Looked up at each event, not when the sender is installed, since RunPlay installs
            // the systems before BootGame starts the application root.
            Lumet::Analysis::AnalysisManager::Instance()->Event(eventID, args);
        });
    return media;
}

void GameBoot::BootGame(Engine::Runtime& runtime, const Options& options) {
    (void)runtime;
    // Types come first, and the options are applied before GameMain and GameController start, so
    // that their start-up already runs with the chosen seed, data folder and analytics switch.
    RegisterAllTypes();
    // F3 shows the frame counter in any window.
    GameBase::UI::FrameStatsOverlay::Install(runtime);
    if (options.noAnalytics) Lumet::Analysis::AnalysisManager::SetEnableAnalysis(false);
    // Presence is tested, not the value, so --seed 0 is a fixed seed like any other.
    Engine::Random::Seed(
        options.seed ? *options.seed
                     : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    // ClaimGame has already set the same folder when RunPlay boots; a caller that boots without it
    // needs it set here.
    if (options.dataDir) Engine::DataFolder::Set(*options.dataDir);
    GameBase::GameMain::Instance();
    // Only a played game (a window, a UI script) runs the tutorial: sims and battle tests start
    // no guide, so their battles stay exactly as they were.
    Varkoss::GuideManager::InstallHook();
    // The controller opens the lobby and sets up sound, guide and analytics on its start.
    Varkoss::GameController::Instance();
}

void GameBoot::DestroyScene(Engine::Runtime& runtime) {
    // Roots() is read again on each pass, so roots added or removed while one is destroyed are
    // still covered; the loop ends only once the list is empty.
    while (!runtime.Roots().empty())
        runtime.DestroyImmediate(runtime.Roots().back().get());
}

} // namespace App
