#pragma once
#include <climits>

namespace GameBase {

/// The framework's result code: 0 is success. The game's own codes (GameError) travel in it.
struct ErrorInfo {
    int errorNo = 0;

    static constexpr int UnknownNo = INT_MIN;
    static const ErrorInfo None;
    static const ErrorInfo Unknown;

    constexpr ErrorInfo() = default;
    constexpr explicit ErrorInfo(int no) : errorNo(no) {}
    constexpr bool IsSuccess() const { return errorNo == 0; }
    constexpr bool Is(int no) const { return errorNo == no; }
    constexpr bool operator==(const ErrorInfo&) const = default;
};

inline constexpr ErrorInfo ErrorInfo::None{0};
inline constexpr ErrorInfo ErrorInfo::Unknown{ErrorInfo::UnknownNo};

} // namespace GameBase
