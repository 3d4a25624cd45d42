#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/TextInput.h"
#include "GameBase/LocalAsset.h"
#include "GameBase/UI/UIWindow.h"
#include "Varkoss/Screens/WindowPop.h"

#include <optional>
#include <string>
#include <string_view>

namespace Varkoss {

/// The player's name (editable) and level. The body pops in and out as the settings window's
/// does; a tap on the mask closes it. Submitting a name saves the profile; an empty one is
/// refused with EMPTY_NAME_TIP.
class PlayerInfoWindow : public GameBase::UI::UIWindow {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/PlayerInfoWindow"};
    static constexpr const char* EMPTY_NAME_TIP = "名称不能为空";

    Engine::Ref<Engine::UI::TextInput> nameInput;
    Engine::Ref<Engine::UI::Button> submitBtn;
    Engine::Ref<Engine::UI::Text> levelText;
    Engine::Ref<Engine::SceneObject> windowBody;
    Engine::Ref<Engine::UI::Slider> levelProgress;

    void Open() override;
    /// Unless a pop runs, the pop out and then the base close. Saves nothing.
    void Close() override;
    void OnMaskClick(Engine::PointerEventData& eventData) override;
    /// The input trimmed: empty → the tip and nothing changed; else the profile's name, saved.
    void OnSubmitClick();
    /// `text` without the spaces (ASCII and ideographic) at either end.
    static std::string Trim(std::string_view text);

    const WindowPop& Pop() const { return m_pop; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    template <class V> void VisitFields(V& v) {
        UIWindow::VisitFields(v);
        v("nameInput", nameInput);
        v("submitBtn", submitBtn);
        v("levelText", levelText);
        v("windowBody", windowBody);
        v("levelProgress", levelProgress);
    }

private:
    void OnNameChange(const std::optional<std::string>& name);
    void OnLevelChange(int level);
    void ShowProgress();
    Engine::Transform* Body() const;
    WindowPop m_pop;
    int m_submitListener = 0;
    int m_enterListener = 0;
};

} // namespace Varkoss
