#pragma once
#include "Engine/Core/Object.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "GameBase/LocalAsset.h"
#include "GameBase/UI/UIWindow.h"

#include <string>

namespace Varkoss {

/// One short message; its OK button or a tap on its mask closes it.
class TipWindow : public GameBase::UI::UIWindow {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/TipWindow"};

    Engine::Ref<Engine::UI::Text> tipInfo;
    Engine::Ref<Engine::UI::Button> okBtn;

    /// Opens the window with the text (replacing the one shown); null when it cannot be made.
    static TipWindow* ShowTip(const std::string& text);

    void OnMaskClick(Engine::PointerEventData& eventData) override;
    void Awake() override;
    void OnDestroy() override;

    template <class V> void VisitFields(V& v) {
        UIWindow::VisitFields(v);
        v("tipInfo", tipInfo);
        v("okBtn", okBtn);
    }

private:
    int m_okListener = 0;
};

} // namespace Varkoss
