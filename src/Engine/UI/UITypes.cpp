/*
 * Ties each UI component class to the name that templates use for it in the type registry.
 */
#include "Engine/UI/UITypes.h"

#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TypeRegistry.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CameraView.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/TextInput.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/UIAnimation.h"

namespace Engine::UI {

// The strings are what templates refer to, so changing one breaks the templates that use it, while
// a class can be renamed freely. A new component needs a line here before a template can name it.
void RegisterUITypes() {
    TypeRegistry::Register<Canvas>("Canvas");
    TypeRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
    TypeRegistry::Register<Image>("Image");
    TypeRegistry::Register<CameraView>("CameraView");
    TypeRegistry::Register<Text>("Text");
    TypeRegistry::Register<Button>("Button");
    TypeRegistry::Register<Slider>("Slider");
    TypeRegistry::Register<UIAnimation>("UIAnimation");
    TypeRegistry::Register<Toggle>("Toggle");
    TypeRegistry::Register<TextInput>("TextInput");
}

} // namespace Engine::UI
