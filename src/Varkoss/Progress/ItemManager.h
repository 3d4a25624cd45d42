#pragma once
#include "GameBase/Singleton.h"
#include "Varkoss/Data/ItemData.h"
#include "Varkoss/Data/ItemSetting.h"
#include "Varkoss/Progress/SavedItemData.h"

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Varkoss {

/// The one entry point for giving, taking and counting items. Ids 1 to 5 are the currencies
/// (BaseItem) and go to the profile's fields; every other id is a bag entry of the profile.
/// Nothing here saves the profile: callers reach a save point.
class ItemManager : public GameBase::Singleton<ItemManager> {
public:
    /// Builds ItemDict from the item table as it is now; a missing table gives an empty dict.
    ItemManager();

    /// Item id → row of the item table (first row of an id wins). Points into the table.
    std::unordered_map<int, const ItemData*> ItemDict;

    /// The profile's bag, in the order items first entered it (loads the profile on first use).
    std::vector<SavedItemData>& Items();

    /// The item table row of that id, or null. Points into the table.
    const ItemData* GetItemData(int id) const;
    /// Gives num items: currencies to their field, known bag ids to the bag, unknown ids nowhere.
    /// The record (id, num) of what was given, also for an unknown id; nullopt when num <= 0.
    std::optional<SavedItemData> AddItem(int id, int num = 1);
    /// Gives every pair of a reward ("1|2001" with "500|3"). One result per well-formed pair, in
    /// order (nullopt for a count <= 0); bad texts and pairs are logged as warnings.
    std::vector<std::optional<SavedItemData>> AddItem(std::string_view idStr, std::string_view numStr);
    /// Takes num bag items. True when num <= 0 or they were taken (an entry reaching 0 leaves the
    /// bag); false and no change when fewer are held. Currencies are never in the bag.
    bool ReduceItem(int id, int num = 1);
    /// Removes the bag entry of that id, if any.
    void RemoveItem(int id);
    /// The bag count of that id, or 0.
    int GetItemNum(int id);
    /// The first bag entry with that id, or null. Transient: invalid once the bag changes.
    SavedItemData* GetSavedItem(int id);
    /// Position of the first bag entry with that id, or -1.
    int IndexOf(int id);

private:
    // Keeps the rows ItemDict points at alive if the table is unloaded.
    std::shared_ptr<const ItemSetting> m_setting;
};

} // namespace Varkoss
