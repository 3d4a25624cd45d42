#pragma once
#include <filesystem>
#include <string_view>

#ifndef VARKOSS_SOURCE_DIR
#error "test data is found from VARKOSS_SOURCE_DIR, which every test target defines"
#endif

namespace TestSupport {

/// A file of the tests' own data, by its path under tests/Data ("profile/b-rich.bin"). The suite
/// reads nothing from outside the repository.
inline std::filesystem::path TestDataPath(std::string_view relative) {
    return std::filesystem::path(VARKOSS_SOURCE_DIR) / "tests" / "Data" / relative;
}

} // namespace TestSupport
