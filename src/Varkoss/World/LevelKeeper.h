#pragma once

namespace Varkoss {

/// A component that keeps its own object free of world rotation after each frame's movement
/// (an enemy's health-bar anchor): whoever shows the object need not level it again every frame.
/// Asked once per object; the answer must hold for the object's life.
class LevelKeeper {
public:
    virtual bool KeepsLevel() const = 0;

protected:
    ~LevelKeeper() = default;
};

} // namespace Varkoss
