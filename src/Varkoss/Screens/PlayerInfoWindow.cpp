/*
 * Lets the player edit the name and shows level and progress. Values come in through the listeners
 * Awake binds to the profile; a name goes out only through OnSubmitClick, which the button and
 * Enter share. Open and Close wrap the base window's versions in the body's pop, so the real close
 * happens only once the pop out has ended.
 */
#include "Varkoss/Screens/PlayerInfoWindow.h"

#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Screens/TipWindow.h"

namespace Varkoss {

void PlayerInfoWindow::Awake() {
    UIWindow::Awake();
    Engine::Ref<PlayerInfoWindow> self(this);
    if (Engine::UI::Button* button = submitBtn.Get())
        m_submitListener = button->onClick.AddListener([self] {
            if (self) self->OnSubmitClick();
        });
    // Enter in the field submits as the button does.
    if (Engine::UI::TextInput* input = nameInput.Get())
        m_enterListener = input->onSubmit.AddListener([self](const std::string&) {
            if (self) self->OnSubmitClick();
        });
    // Bound weakly for the rest of the run, as the player panel is: the profile may outlive us.
    Player& profile = PlayerDataManager::Instance()->PlayerInfo();
    using NameAction = GameBase::EventValue<std::optional<std::string>>::Action;
    using IntAction = GameBase::EventValue<int>::Action;
    profile.playerName.Bind(NameAction([self](const std::optional<std::string>& name) {
                                if (self) self->OnNameChange(name);
                            }),
                            true);
    profile.level.Bind(IntAction([self](const int& level) {
                           if (self) self->OnLevelChange(level);
                       }),
                       true);
    profile.exp.Bind(IntAction([self](const int&) {
                         if (self) self->ShowProgress();
                     }),
                     true);
}

void PlayerInfoWindow::OnEnable() {
    // What was typed and never submitted goes: the field shows the saved name again.
    OnNameChange(PlayerDataManager::Instance()->PlayerInfo().playerName.Value());
}

void PlayerInfoWindow::OnDestroy() {
    // Only the listeners on the window's own controls are removed; those on the profile stay bound
    // and do nothing once the Ref is empty.
    if (Engine::UI::Button* button = submitBtn.Get()) button->onClick.RemoveListener(m_submitListener);
    if (Engine::UI::TextInput* input = nameInput.Get()) input->onSubmit.RemoveListener(m_enterListener);
    UIWindow::OnDestroy();
}

void PlayerInfoWindow::OnNameChange(const std::optional<std::string>& name) {
    if (Engine::UI::TextInput* input = nameInput.Get()) input->SetTextWithoutNotify(name.value_or(""));
}

void PlayerInfoWindow::OnLevelChange(int level) {
    if (Engine::UI::Text* label = levelText.Get()) label->text = "LV." + std::to_string(level);
    // The bar is measured against the current level's row, so a new level changes it even when the
    // experience stays the same.
    ShowProgress();
}

void PlayerInfoWindow::ShowProgress() {
    Engine::UI::Slider* slider = levelProgress.Get();
    auto* profiles = PlayerDataManager::Instance();
    const PlayerLevelData* row = profiles->GetCurLevelData();
    // The bar keeps its last value when there is no row or nothing to divide by.
    if (!slider || !row || row->exp <= 0) return;
    slider->SetValueWithoutNotify(static_cast<float>(profiles->PlayerInfo().exp.Value()) /
                                  static_cast<float>(row->exp));
}

Engine::Transform* PlayerInfoWindow::Body() const {
    Engine::SceneObject* body = windowBody.Get();
    return body ? &body->GetTransform() : nullptr;
}

void PlayerInfoWindow::Open() {
    UIWindow::Open();
    m_pop.Open(Body());
}

void PlayerInfoWindow::Close() {
    // The field gives up the focus before the pop starts, not when it ends.
    if (Engine::UI::TextInput* input = nameInput.Get()) input->Unfocus();
    Engine::Ref<PlayerInfoWindow> self(this);
    m_pop.Close(Body(), [self] {
        // The qualified call reaches the base close directly. A plain Close() would come back to
        // this override and start another pop.
        if (self) self->UIWindow::Close();
    });
}

void PlayerInfoWindow::OnMaskClick(Engine::PointerEventData&) {
    Close();
}

// Each pass takes one space off the front, then the second loop does the same at the back; spaces
// inside the name stay. A text of spaces alone is already empty after the first loop.
std::string PlayerInfoWindow::Trim(std::string_view text) {
    // This space takes three bytes in UTF-8, so it is compared and removed as a whole. Testing
    // single bytes could cut into another character that shares one of them.
    constexpr std::string_view IDEOGRAPHIC_SPACE = "\xE3\x80\x80";
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (true) {
        if (!text.empty() && isSpace(text.front()))
            text.remove_prefix(1);
        else if (text.starts_with(IDEOGRAPHIC_SPACE))
            text.remove_prefix(IDEOGRAPHIC_SPACE.size());
        else
            break;
    }
    while (true) {
        if (!text.empty() && isSpace(text.back()))
            text.remove_suffix(1);
        else if (text.ends_with(IDEOGRAPHIC_SPACE))
            text.remove_suffix(IDEOGRAPHIC_SPACE.size());
        else
            break;
    }
    return std::string(text);
}

void PlayerInfoWindow::OnSubmitClick() {
    Engine::UI::TextInput* input = nameInput.Get();
    if (!input) return;
    const std::string name = Trim(input->text);
    // Tested after trimming, so a name of spaces alone is refused too; the field keeps what was
    // typed.
    if (name.empty()) {
        TipWindow::ShowTip(EMPTY_NAME_TIP);
        return;
    }
    auto* profiles = PlayerDataManager::Instance();
    // The value is set before the save, so that the profile written holds the new name.
    profiles->PlayerInfo().playerName.SetValue(std::optional<std::string>(name));
    profiles->SavePlayerData();
}

} // namespace Varkoss
