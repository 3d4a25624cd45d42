#pragma once
#include "Engine/UI/Graphic.h"

namespace GameBase::UI {

/// A plain rectangle of one colour that always takes pointer hits: the modal mask of windows
/// is made of it, and it serves wherever touches must be swallowed.
class BlockRayCast : public Engine::UI::Graphic {
public:
    void Awake() override;
    void Draw(Engine::UI::UIDrawContext& ctx) override;

    template <class V> void VisitFields(V& v) { Graphic::VisitFields(v); }
};

} // namespace GameBase::UI
