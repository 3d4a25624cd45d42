#pragma once
#include "GameBase/Util/NrbfMemberType.h"

#include <string>
#include <string_view>
#include <vector>

namespace GameBase::Util {

/// The layout of a class in the stream: its name, library and typed members. Several objects
/// share one layout (the stream then writes it once and reuses it with ClassWithId).
struct NrbfClassInfo {
    std::string name;
    /// Full library name; empty for system types (mscorlib), which carry no library record.
    std::string library;
    std::vector<std::string> memberNames;
    std::vector<NrbfMemberType> memberTypes;
    /// A struct: written in place inside its holder with a negative id, never referenced.
    bool valueType = false;

    void AddMember(std::string memberName, NrbfMemberType type) {
        memberNames.push_back(std::move(memberName));
        memberTypes.push_back(std::move(type));
    }
    /// Position of the member, or -1.
    int IndexOf(std::string_view memberName) const {
        for (size_t i = 0; i < memberNames.size(); ++i)
            if (memberNames[i] == memberName) return static_cast<int>(i);
        return -1;
    }
    /// Same member names and types: objects of both layouts can share one class record.
    bool SameMembers(const NrbfClassInfo& other) const {
        return memberNames == other.memberNames && memberTypes == other.memberTypes;
    }
};

} // namespace GameBase::Util
