#pragma once
#include "Varkoss/Battle/GameModeBase.h"
#include "Varkoss/Data/LevelData.h"

#include <optional>

namespace Varkoss {

/// Stand-in for the campaign mode until the battle set-up and the waves are built: it runs the
/// state transitions and the pool of a battle, with no map, car, turrets or waves (it logs where
/// they would be built). The real ClassicMode replaces this file.
class ClassicMode : public GameModeBase {
public:
    static constexpr const char* POOL_NAME = "ClassicModePool";

    /// Stores a copy of the level; without one, logs "找不到关卡信息！！！" and stores nothing.
    explicit ClassicMode(const LevelData* levelData);
    ~ClassicMode() override;

    /// The most recently made campaign mode while it exists, else the controller's running mode
    /// if that is a campaign mode; may be null.
    static ClassicMode* Instance();

    /// The level played, or null.
    const LevelData* Level() const { return m_levelData ? &*m_levelData : nullptr; }

    bool isEndless = false;
    /// Waves spawn only while true.
    bool isSpawnEnemy = false;

    void Init() override;
    /// Gaming, and broadcasts OnGameStart.
    void Start() override;
    void Pause() override;
    void SetGuiding();
    void Continue() override;
    void Summary() override;
    void EndGame() override;

private:
    static inline ClassicMode* m_instance = nullptr;
    std::optional<LevelData> m_levelData;
};

} // namespace Varkoss
