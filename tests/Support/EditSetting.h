#pragma once
#include <memory>

namespace TestSupport {

/// Settings are read-only to the game: a test that needs other values puts an edited copy of the
/// loaded table in its place for the rest of the run. `edit` changes the copy before it is
/// installed (and initialised), so look-ups see the change. Returns the installed table.
template <class T, class Edit> std::shared_ptr<const T> EditSetting(Edit&& edit) {
    auto loaded = T::Asset();
    auto copy = loaded ? std::make_shared<T>(*loaded) : std::make_shared<T>();
    edit(*copy);
    T::Install(copy);
    return copy;
}

} // namespace TestSupport
