/*
 * Declares the window that presents a single TurretData record at a time. ShowTurretInfo sets the
 * record, and the click handlers work from it: the two level buttons move to a neighbouring level
 * of the same type, and the build button acts on the type. The public references are the window's
 * parts, handed to a visitor by name through VisitFields.
 */
#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "GameBase/LocalAsset.h"
#include "GameBase/UI/UIWindow.h"
#include "Varkoss/Data/TurretData.h"

#include <memory>

namespace Varkoss {

/// One level of a turret kind: picture, stars, fragments, statistics with the next level's
/// rise, level browsing, and buying or upgrading it (or what unlocks it).
class TurretInfoWindow : public GameBase::UI::UIWindow {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/TurretInfoWindow"};

    Engine::Ref<Engine::UI::Text> turretNameText;
    Engine::Ref<Engine::UI::Text> fragmentNumText;
    Engine::Ref<Engine::UI::Text> levelText;
    Engine::Ref<Engine::UI::Text> atkNum;
    Engine::Ref<Engine::UI::Text> hpNum;
    Engine::Ref<Engine::UI::Text> criNum;
    Engine::Ref<Engine::UI::Text> buildText;
    Engine::Ref<Engine::UI::Text> goldCost;
    Engine::Ref<Engine::UI::Text> unlockTip;
    Engine::Ref<Engine::UI::Image> fragmentImg;
    Engine::Ref<Engine::UI::Image> fragmentFill;
    Engine::Ref<Engine::UI::Image> turretImg;
    Engine::Ref<Engine::UI::Image> atkFill;
    Engine::Ref<Engine::UI::Image> hpFill;
    Engine::Ref<Engine::UI::Image> criFill;
    Engine::Ref<Engine::UI::Button> buildBtn;
    Engine::Ref<Engine::UI::Button> preLevelBtn;
    Engine::Ref<Engine::UI::Button> nextLevelBtn;
    // Holds the stars for the record's quality, drawn with the two sprites below.
    Engine::Ref<Engine::SceneObject> starsParent;
    std::shared_ptr<Engine::Sprite> starFilled;
    std::shared_ptr<Engine::Sprite> starEmpty;

    // Null until ShowTurretInfo has been given a record.
    const TurretData* Shown() const { return m_turretData; }
    /// Fills the window with the record; none does nothing.
    void ShowTurretInfo(const TurretData* record);
    // Does nothing before a record is shown; afterwards it builds for the record's type, not for
    // the level on view.
    void OnBuildBtnClick();
    void OnPreLevelBtnClick();
    void OnNextLevelBtnClick();

    void Awake() override;
    void OnDestroy() override;

    // The base fields come first. Each name is a plain string beside its field, so renaming a
    // field does not change the name a visitor sees.
    template <class V> void VisitFields(V& v) {
        UIWindow::VisitFields(v);
        v("turretNameText", turretNameText);
        v("fragmentNumText", fragmentNumText);
        v("levelText", levelText);
        v("atkNum", atkNum);
        v("hpNum", hpNum);
        v("criNum", criNum);
        v("buildText", buildText);
        v("goldCost", goldCost);
        v("unlockTip", unlockTip);
        v("fragmentImg", fragmentImg);
        v("fragmentFill", fragmentFill);
        v("turretImg", turretImg);
        v("atkFill", atkFill);
        v("hpFill", hpFill);
        v("criFill", criFill);
        v("buildBtn", buildBtn);
        v("preLevelBtn", preLevelBtn);
        v("nextLevelBtn", nextLevelBtn);
        v("starsParent", starsParent);
        v("starFilled", starFilled);
        v("starEmpty", starEmpty);
    }

private:
    // Not owned: the record has to outlive its time in the window, since the handlers read its
    // type and level later.
    const TurretData* m_turretData = nullptr;
    // Listener ids in the order build, previous, next; Awake and OnDestroy must use the same
    // slots.
    int m_listeners[3] = {};
};

} // namespace Varkoss
