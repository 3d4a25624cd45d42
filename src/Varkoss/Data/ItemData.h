#pragma once
#include <string>

namespace Varkoss {

/// A row of the item table: how a bag item is named and shown.
struct ItemData {
    int id = 0;
    std::string name;
    std::string imgPath; ///< resource path of its picture
    std::string description;

    template <class V> void VisitFields(V& v) {
        v("id", id);
        v("name", name);
        v("imgPath", imgPath);
        v("description", description);
    }
};

} // namespace Varkoss
