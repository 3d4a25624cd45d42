#pragma once
#include "Engine/Core/Log.h"

#include <map>
#include <string>
#include <vector>

namespace Varkoss {

/// The two-level look-up of the car, enemy, turret and skill tables: kind (`type`) → level →
/// record. Points into the table's list, which must not change after Build.
template <class T> class KindLevelIndex {
public:
    using LevelMap = std::map<int, const T*>;

    /// Indexes `list` in order. A second record with the same kind and level is an authoring
    /// error: it is reported and the first one kept.
    void Build(const std::vector<T>& list, const char* tableName) {
        m_kinds.clear();
        for (const T& record : list) {
            auto [it, added] = m_kinds[record.type].emplace(record.level, &record);
            if (!added)
                Engine::Log::Warning(std::string(tableName) + ": 重复的种类和等级 type " +
                                     std::to_string(record.type) + " level " + std::to_string(record.level) +
                                     ", 保留第一条");
        }
    }
    /// The record, or null when the kind or the level is absent.
    const T* Get(int type, int level) const {
        const LevelMap* levels = Levels(type);
        if (!levels) return nullptr;
        auto it = levels->find(level);
        return it == levels->end() ? nullptr : it->second;
    }
    /// Number of levels recorded for the kind; 0 for an unknown kind.
    int MaxLevel(int type) const {
        const LevelMap* levels = Levels(type);
        return levels ? static_cast<int>(levels->size()) : 0;
    }
    /// The kind's level map, or null for an unknown kind.
    const LevelMap* Levels(int type) const {
        auto it = m_kinds.find(type);
        return it == m_kinds.end() ? nullptr : &it->second;
    }
    const std::map<int, LevelMap>& Kinds() const { return m_kinds; }

private:
    std::map<int, LevelMap> m_kinds;
};

} // namespace Varkoss
