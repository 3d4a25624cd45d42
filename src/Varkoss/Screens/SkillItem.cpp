/*
 * Runs one skill button in battle: the tool-box count decides whether the bright pictures show,
 * and the skill's cooldown how far they are filled. OnGameStart binds the item to the current
 * ClassicMode, and OnToolBoxChange keeps the last count so that SetSkill can test a new cost
 * against it. A tap checks the cost, casts, and only then pays.
 */
#include "Varkoss/Screens/SkillItem.h"

#include "Engine/Core/SceneObject.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Screens/RecordSprite.h"
#include "Varkoss/Vehicle/CreatureSkillModule.h"
#include "Varkoss/World/GameEvent.h"

#include <string>

namespace Varkoss {

namespace {

// Switches the image's whole object, so anything placed under it goes with it.
void Show(const Engine::Ref<Engine::UI::Image>& image, bool shown) {
    if (Engine::UI::Image* img = image.Get()) img->GetSceneObject()->SetActive(shown);
}

} // namespace

void SkillItem::Awake() {
    UIElement::Awake();
    if (auto* button = GetSceneObject()->GetComponent<Engine::UI::Button>()) {
        m_button = button;
        m_clickListener = button->onClick.AddListener([self = Engine::Ref<SkillItem>(this)] {
            if (self) self->OnBtnClick();
        });
    }
}

void SkillItem::OnDestroy() {
    // The tool-box action is bound to this item itself, so it is removed before the item is torn
    // down.
    UnbindToolBox();
    if (Engine::UI::Button* button = m_button.Get()) button->onClick.RemoveListener(m_clickListener);
    UIElement::OnDestroy();
}

void SkillItem::DeclareEventHandlers(std::vector<GameBase::DeclaredHandler>& out) {
    out.push_back(
        {GameEvent::OnGameStart, GameBase::EventManager::EventDelegate(this, &SkillItem::OnGameStart)});
}

// A button without a skill costs 0 and so counts as affordable; OnBtnClick tests for the skill
// separately.
int SkillItem::Cost() const {
    return m_skill && m_skill->Data ? m_skill->Data->cost : 0;
}

void SkillItem::SetSkill(std::shared_ptr<Skill> skill) {
    m_skill = std::move(skill);
    const SkillData* data = m_skill ? m_skill->Data.get() : nullptr;
    auto picture = RecordSprite::Load(data ? data->skillImg : std::string());
    if (Engine::UI::Image* img = skillImg.Get()) img->sprite = picture;
    if (Engine::UI::Image* img = skillImgBack.Get()) img->sprite = picture;
    if (Engine::UI::Text* label = costText.Get()) label->text = std::to_string(Cost());
    OnToolBoxChange(m_toolBox); // a new cost against the count already known
}

void SkillItem::OnGameStart(const GameBase::EventParams&) {
    // A later start may bring a new mode, and unbinding first also keeps the item from being bound
    // twice to the same one.
    UnbindToolBox();
    ClassicMode* mode = ClassicMode::Instance();
    if (!mode) return;
    m_boundMode = mode;
    mode->ToolBox.Bind(GameBase::EventValue<int>::Action(this, &SkillItem::OnToolBoxChange), true);
}

void SkillItem::UnbindToolBox() {
    // m_boundMode is a plain pointer that can outlast its mode, so it is compared with the current
    // instance before it is used.
    if (m_boundMode && m_boundMode == ClassicMode::Instance())
        m_boundMode->ToolBox.UnBind(GameBase::EventValue<int>::Action(this, &SkillItem::OnToolBoxChange));
    m_boundMode = nullptr;
}

void SkillItem::OnToolBoxChange(const int& num) {
    m_toolBox = num;
    // Reaching the cost is enough: with a cost of 3, a count of 3 lights the button and 2 does
    // not.
    const bool affordable = num >= Cost();
    Show(skillImg, affordable);
    Show(skillBG, affordable);
}

void SkillItem::OnBtnClick() {
    ClassicMode* mode = ClassicMode::Instance();
    if (!mode || !m_skill) return;
    const int cost = Cost();
    // Tested against the mode's live count, not the copy kept for the pictures.
    if (mode->ToolBox.Value() < cost) return;
    // The skill enforces its cooldown: a cast that did not happen is not paid.
    if (m_skill->Cast()) mode->ReduceToolBox(cost);
}

void SkillItem::Update() {
    if (!m_skill || !m_skill->Data) return;
    const float d = m_skill->Data->coldDown;
    // The share of the cooldown already over: with 10 seconds in all and 4 left, (10 - 4) / 10
    // fills 0.6. A skill with no cooldown is full at once, which also avoids dividing by zero.
    const float fill = d > 0.0f ? (d - m_skill->ColdDown()) / d : 1.0f;
    if (Engine::UI::Image* img = skillBG.Get()) img->fillAmount = fill;
    if (Engine::UI::Image* img = skillImg.Get()) img->fillAmount = fill;
}

} // namespace Varkoss
