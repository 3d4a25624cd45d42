#pragma once
#include "GameBase/Util/NrbfClassInfo.h"
#include "GameBase/Util/NrbfFormat.h"
#include "GameBase/Util/NrbfMemberType.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace GameBase::Util {

/// Appends single MS-NRBF records to a byte buffer, with no knowledge of the graph: ids,
/// order and sharing are the caller's choice. NrbfWriter drives it; tests use it to build
/// streams the way other writers might lay them out.
class NrbfRecordWriter {
public:
    /// Library ids by full library name, for records that name a library.
    using LibraryIds = std::map<std::string, std::int32_t>;

    void Header(std::int32_t rootId, std::int32_t headerId = -1);
    void Library(std::int32_t id, std::string_view name);
    /// ClassWithMembersAndTypes, or SystemClassWithMembersAndTypes when the layout has no
    /// library. The member values are to follow.
    void Class(std::int32_t id, const NrbfClassInfo& layout, const LibraryIds& libraries);
    /// A class instance that reuses the layout of the earlier object `metadataId`.
    void ClassWithId(std::int32_t id, std::int32_t metadataId);
    void String(std::int32_t id, std::string_view text);
    void Reference(std::int32_t id);
    void Null() { Code(NrbfRecord::ObjectNull); }
    /// `count` null array elements: ObjectNull, ObjectNullMultiple256 or ObjectNullMultiple.
    void Nulls(std::int32_t count);
    /// An ArraySinglePrimitive header; `length` raw values are to follow.
    void PrimitiveArray(std::int32_t id, std::int32_t length, NrbfPrimitive element);
    /// A single-dimension BinaryArray header; `length` elements are to follow.
    void BinaryArray(std::int32_t id, std::int32_t length, const NrbfMemberType& element,
                     const LibraryIds& libraries);
    void End() { Code(NrbfRecord::MessageEnd); }

    // Raw values: primitive members and elements have no record byte.
    void Int32(std::int32_t value);
    void Single(float value);
    void Boolean(bool value) { m_bytes.push_back(value ? 1 : 0); }
    void Byte(std::uint8_t value) { m_bytes.push_back(value); }
    /// A LengthPrefixedString: the UTF-8 byte count as a 7-bit varint, then the bytes.
    void LengthPrefixed(std::string_view text);

    std::vector<std::uint8_t>& Bytes() { return m_bytes; }

private:
    template <class E> void Code(E code) { m_bytes.push_back(static_cast<std::uint8_t>(code)); }
    void TypeInfo(const NrbfMemberType& type, const LibraryIds& libraries);

    std::vector<std::uint8_t> m_bytes;
};

} // namespace GameBase::Util
