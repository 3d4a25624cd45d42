/*
 * Builds a full-screen card in code and shows it through the UI manager, which is also how Show
 * and Busy find it again. Build lays out the frame, the text rows and the close button, then adds
 * the component, whose Awake wires that button by its path. The button, the mask and the keys all
 * end in Close. Two frame numbers, one taken on enabling and one on closing, keep a single key
 * press from acting twice within its frame.
 */
#include "Varkoss/Screens/HelpOverlay.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/UI/Text.h"
#include "GameBase/UI/BlockRayCast.h"
#include "GameBase/UI/UIManager.h"

namespace Varkoss {

namespace {

// Relative to the card's own object. It has to match the names Build gives the frame and the
// button, or Awake finds no button and wires no click.
constexpr const char* CLOSE_PATH = "Frame/Close";
constexpr float LINE_HEIGHT = 34.0f;

Engine::SceneObject* Box(Engine::SceneObject* parent, const char* name, glm::vec2 pos, glm::vec2 size) {
    Engine::SceneObject* obj = parent->GetRuntime().CreateObject(name, parent);
    Engine::RectTransform& rect = obj->UseRectTransform();
    rect.anchoredPosition = pos;
    rect.sizeDelta = size;
    return obj;
}

Engine::UI::Text* Label(Engine::SceneObject* parent, const std::string& text, int size, glm::vec2 pos,
                        glm::vec2 box, Engine::UI::TextAnchor align = Engine::UI::TextAnchor::MiddleCenter) {
    auto* label = Box(parent, "Label", pos, box)->AddComponent<Engine::UI::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = align;
    label->wrap = false;
    return label;
}

} // namespace

// Build recognises the two section titles by their exact text, so a title changed here must be
// changed there as well.
const std::vector<std::string>& HelpOverlay::Lines() {
    static const std::vector<std::string> lines = {
        "键盘",
        "W A S D / 方向键　转向",
        "空格（按住）　冲刺",
        "1 – 5　放置炮台",
        "U　全部升级",
        "Q E R　技能",
        "O　回收全部炮台",
        "P / Esc　暂停 / 继续",
        "F1　帮助　　F3　帧率",
        "触屏",
        "在空地上拖动　转向",
        "按住冲刺按钮　冲刺",
        "点按炮台、技能、升级按钮",
    };
    return lines;
}

HelpOverlay* HelpOverlay::Show() {
    auto* manager = GameBase::UI::UIManager::Instance();
    // Build runs only while the manager knows no card, so later calls reopen the first one.
    if (!manager->GetWindow<HelpOverlay>())
        if (Engine::SceneObject* root = manager->UIRoot.Get()) Build(root);
    return manager->OpenWindow<HelpOverlay>();
}

bool HelpOverlay::Busy() {
    HelpOverlay* card = GameBase::UI::UIManager::Instance()->GetWindow<HelpOverlay>();
    if (!card) return false;
    // Holds for either update order on the closing frame: if the pause window updates first the
    // card is still active, and if the card updates first its closing frame equals the current
    // one.
    return card->GetSceneObject()->ActiveInHierarchy() ||
           card->m_closedFrame == card->GetSceneObject()->GetRuntime().GetTime().frameCount;
}

void HelpOverlay::Close() {
    // Until the first close the field holds UINT64_MAX, a count no running game reaches, so a card
    // that was never closed does not look just closed.
    m_closedFrame = GetSceneObject()->GetRuntime().GetTime().frameCount;
    UIWindow::Close();
}

void HelpOverlay::Build(Engine::SceneObject* root) {
    Engine::SceneObject* obj = root->GetRuntime().CreateObject("HelpOverlay", root);
    Engine::RectTransform& rect = obj->UseRectTransform();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};

    const std::vector<std::string>& lines = Lines();
    // The height follows the text: 13 lines give 150 + 34 * 13 = 592, so the heading sits at y =
    // 296 - 40 = 256 and the rows run from 204 down to -204.
    const float height = 150.0f + LINE_HEIGHT * static_cast<float>(lines.size());
    Engine::SceneObject* frame = Box(obj, "Frame", {0.0f, 0.0f}, {560.0f, height});
    frame->AddComponent<GameBase::UI::BlockRayCast>()->color = Engine::Color{0.09f, 0.12f, 0.18f, 1.0f};
    Label(frame, "操作说明", 40, {0.0f, height * 0.5f - 40.0f}, {520.0f, 56.0f});
    float y = height * 0.5f - 92.0f;
    for (const std::string& line : lines) {
        // Section titles stand out from the lines under them.
        const bool title = line == "键盘" || line == "触屏";
        Engine::UI::Text* text = Label(frame, line, title ? 24 : 26, {title ? -4.0f : 20.0f, y},
                                       {480.0f, LINE_HEIGHT}, Engine::UI::TextAnchor::MiddleLeft);
        if (title) text->color = Engine::Color{0.62f, 0.71f, 0.80f, 1.0f};
        y -= LINE_HEIGHT;
    }
    Engine::SceneObject* close = Box(frame, "Close", {0.0f, -height * 0.5f + 44.0f}, {200.0f, 64.0f});
    close->AddComponent<GameBase::UI::BlockRayCast>()->color = Engine::Color{0.24f, 0.61f, 0.35f, 1.0f};
    close->AddComponent<Engine::UI::Button>();
    Label(close, "关闭", 30, {0.0f, 0.0f}, {180.0f, 56.0f});

    // Added last, once the frame and the button exist, because Awake looks them up.
    obj->AddComponent<HelpOverlay>();
}

void HelpOverlay::Awake() {
    UIWindow::Awake();
    Engine::SceneObject* close = GetSceneObject()->Find(CLOSE_PATH);
    Engine::UI::Button* button = close ? close->GetComponent<Engine::UI::Button>() : nullptr;
    if (!button) return;
    CloseBtn = button;
    m_clickListener = button->onClick.AddListener([self = Engine::Ref<HelpOverlay>(this)] {
        if (self) self->Close();
    });
}

void HelpOverlay::OnEnable() {
    UIWindow::OnEnable();
    m_shownFrame = GetSceneObject()->GetRuntime().GetTime().frameCount;
}

void HelpOverlay::Update() {
    // The key that opened the card this frame does not close it again.
    if (GetSceneObject()->GetRuntime().GetTime().frameCount == m_shownFrame) return;
    if (Engine::Input::GetKeyDown(Engine::KeyCode::F1) || Engine::Input::GetKeyDown(Engine::KeyCode::Escape))
        Close();
}

void HelpOverlay::OnMaskClick(Engine::PointerEventData&) {
    Close();
}

void HelpOverlay::OnDestroy() {
    if (Engine::UI::Button* button = CloseBtn.Get()) button->onClick.RemoveListener(m_clickListener);
    UIWindow::OnDestroy();
}

} // namespace Varkoss
