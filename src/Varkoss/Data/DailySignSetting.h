#pragma once
#include "GameBase/LocalAsset.h"
#include "Varkoss/Data/DailySignData.h"

#include <vector>

namespace Varkoss {

/// The sign-in week: the rewards of its days, in day order. The week repeats.
class DailySignSetting : public GameBase::LocalAsset<DailySignSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/DailySignSetting"};

    std::vector<DailySignData> signList;

    int WeekLength() const { return static_cast<int>(signList.size()); }
    /// The day the n-th counted sign-in (1-based) pays: the week's days in turn. Null for n < 1
    /// or an empty week. Points into the table.
    const DailySignData* DayOfSign(int n) const;

    template <class V> void VisitFields(V& v) { v("signList", signList); }
};

} // namespace Varkoss
