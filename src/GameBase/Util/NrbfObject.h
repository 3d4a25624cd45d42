#pragma once
#include "GameBase/Util/NrbfClassInfo.h"
#include "GameBase/Util/NrbfMemberType.h"
#include "GameBase/Util/NrbfValue.h"

#include <string_view>
#include <vector>

namespace GameBase::Util {

/// A class instance (member values in layout order) or a one-dimensional array (elements) of
/// an object graph. Made and owned by NrbfGraph.
class NrbfObject {
public:
    /// A class instance; `layout` is owned by the same graph. Members start null.
    explicit NrbfObject(const NrbfClassInfo* layout)
        : m_class(layout), m_values(layout->memberNames.size()) {}
    /// An array of `length` null (or, for primitives, unset) elements of the given type.
    NrbfObject(NrbfMemberType elementType, size_t length)
        : m_elementType(std::move(elementType)), m_values(length) {}

    bool IsArray() const { return m_class == nullptr; }
    /// The layout of a class instance; null for arrays.
    const NrbfClassInfo* Class() const { return m_class; }
    /// The element type of an array.
    const NrbfMemberType& ElementType() const { return m_elementType; }

    /// Member values in layout order, or the array elements.
    std::vector<NrbfValue>& Values() { return m_values; }
    const std::vector<NrbfValue>& Values() const { return m_values; }

    /// The member of that name; null when this is an array or has no such member.
    const NrbfValue* Member(std::string_view name) const {
        if (!m_class) return nullptr;
        const int index = m_class->IndexOf(name);
        return index < 0 ? nullptr : &m_values[static_cast<size_t>(index)];
    }
    /// Sets a member by name; false when there is no such member.
    bool SetMember(std::string_view name, NrbfValue value) {
        if (!m_class) return false;
        const int index = m_class->IndexOf(name);
        if (index < 0) return false;
        m_values[static_cast<size_t>(index)] = value;
        return true;
    }

private:
    const NrbfClassInfo* m_class = nullptr;
    NrbfMemberType m_elementType;
    std::vector<NrbfValue> m_values;
};

} // namespace GameBase::Util
