#pragma once
#include "Engine/Core/Object.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "GameBase/EventManager.h"
#include "GameBase/UI/UIElement.h"
#include "Varkoss/Vehicle/CreatureSkillModule.h"

#include <memory>

namespace Varkoss {

class ClassicMode;

/// One skill button of the battle screen: a tap casts the car's skill and pays its cost in tool
/// boxes only when the cast happened, so a skill still cooling down costs nothing. Its picture
/// fills up as the cooldown runs out and lights up while the tool boxes reach the cost.
class SkillItem : public GameBase::UI::UIElement, public GameBase::IDeclaresEventHandlers {
public:
    /// The dim picture under the filling one.
    Engine::Ref<Engine::UI::Image> skillImgBack;
    Engine::Ref<Engine::UI::Image> skillImg;
    Engine::Ref<Engine::UI::Image> skillBG;
    Engine::Ref<Engine::UI::Text> costText;

    /// The skill this button casts (shared with the car's skill module), or null.
    const std::shared_ptr<Skill>& GetSkill() const { return m_skill; }
    /// Casts this skill from now on: its picture and its cost.
    void SetSkill(std::shared_ptr<Skill> skill);
    /// Binds the tool-box count (called at once).
    void OnGameStart(const GameBase::EventParams& param);
    /// The tool boxes held: the bright picture and ring show while they reach the cost.
    void OnToolBoxChange(const int& num);
    /// The button: nothing when the tool boxes do not reach the cost; else casts and pays only
    /// when the cast happened.
    void OnBtnClick();
    /// The button component on this object (the control to press), or null.
    Engine::UI::Button* GetButton() const { return m_button.Get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void DeclareEventHandlers(std::vector<GameBase::DeclaredHandler>& out) override;

    template <class V> void VisitFields(V& v) {
        v("skillImgBack", skillImgBack);
        v("skillImg", skillImg);
        v("skillBG", skillBG);
        v("costText", costText);
    }

private:
    int Cost() const;
    void UnbindToolBox();

    std::shared_ptr<Skill> m_skill;
    int m_toolBox = 0;
    Engine::Ref<Engine::UI::Button> m_button;
    int m_clickListener = 0;
    ClassicMode* m_boundMode = nullptr;
};

} // namespace Varkoss
