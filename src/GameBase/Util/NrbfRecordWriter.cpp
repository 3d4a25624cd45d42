/*
 * Turns each record into bytes appended to one growing buffer; nothing is patched afterwards, so
 * the order of calls is the order in the stream. A record method writes its code byte and then its
 * fields through Int32, Byte and LengthPrefixed. Class and array methods write only the head, so
 * the caller must follow with exactly the values the head announces. Library ids come from the
 * caller's map.
 */
#include "GameBase/Util/NrbfRecordWriter.h"

#include <bit>

namespace GameBase::Util {

namespace {

// A name absent from the map gives 0 without any error, so a library must be written and entered
// in the map before a record names it.
std::int32_t LibraryId(const NrbfRecordWriter::LibraryIds& libraries, const std::string& name) {
    const auto it = libraries.find(name);
    return it == libraries.end() ? 0 : it->second;
}

} // namespace

void NrbfRecordWriter::Header(std::int32_t rootId, std::int32_t headerId) {
    Code(NrbfRecord::SerializedStreamHeader);
    Int32(rootId);
    Int32(headerId);
    Int32(1); // format version 1.0
    Int32(0);
}

void NrbfRecordWriter::Library(std::int32_t id, std::string_view name) {
    Code(NrbfRecord::BinaryLibrary);
    Int32(id);
    LengthPrefixed(name);
}

void NrbfRecordWriter::Class(std::int32_t id, const NrbfClassInfo& layout, const LibraryIds& libraries) {
    const bool system = layout.library.empty();
    Code(system ? NrbfRecord::SystemClassWithMembersAndTypes : NrbfRecord::ClassWithMembersAndTypes);
    Int32(id);
    LengthPrefixed(layout.name);
    Int32(static_cast<std::int32_t>(layout.memberNames.size()));
    for (const auto& name : layout.memberNames)
        LengthPrefixed(name);
    // The format groups by column: all names, then all kinds, then the extra type data. An Int32
    // and a string member give two kind bytes and then one primitive byte, as a string has no
    // extra data.
    for (const auto& type : layout.memberTypes)
        Code(type.kind);
    for (const auto& type : layout.memberTypes)
        TypeInfo(type, libraries);
    if (!system) Int32(LibraryId(libraries, layout.library));
}

void NrbfRecordWriter::ClassWithId(std::int32_t id, std::int32_t metadataId) {
    Code(NrbfRecord::ClassWithId);
    Int32(id);
    Int32(metadataId);
}

void NrbfRecordWriter::String(std::int32_t id, std::string_view text) {
    Code(NrbfRecord::BinaryObjectString);
    Int32(id);
    LengthPrefixed(text);
}

void NrbfRecordWriter::Reference(std::int32_t id) {
    Code(NrbfRecord::MemberReference);
    Int32(id);
}

void NrbfRecordWriter::Nulls(std::int32_t count) {
    // Zero writes nothing, so a caller can flush a run without testing it first.
    if (count <= 0) return;
    if (count == 1) {
        // The count picks the shortest form: 1 needs no count, 255 still fits the one-byte form,
        // 256 takes a full Int32.
        Code(NrbfRecord::ObjectNull);
    } else if (count < 256) {
        Code(NrbfRecord::ObjectNullMultiple256);
        Byte(static_cast<std::uint8_t>(count));
    } else {
        Code(NrbfRecord::ObjectNullMultiple);
        Int32(count);
    }
}

void NrbfRecordWriter::PrimitiveArray(std::int32_t id, std::int32_t length, NrbfPrimitive element) {
    Code(NrbfRecord::ArraySinglePrimitive);
    Int32(id);
    Int32(length);
    Code(element);
}

void NrbfRecordWriter::BinaryArray(std::int32_t id, std::int32_t length, const NrbfMemberType& element,
                                   const LibraryIds& libraries) {
    Code(NrbfRecord::BinaryArray);
    Int32(id);
    Byte(0);  // Single
    Int32(1); // rank
    Int32(length);
    Code(element.kind);
    TypeInfo(element, libraries);
}

void NrbfRecordWriter::Int32(std::int32_t value) {
    // Unsigned bits make the shifts well defined for negative values; the low byte goes first, so
    // 1 becomes 01 00 00 00.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        m_bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void NrbfRecordWriter::Single(float value) {
    Int32(std::bit_cast<std::int32_t>(value));
}

void NrbfRecordWriter::LengthPrefixed(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    // Testing at the end lets an empty text still emit its single 0 byte. A length of 300 gives
    // 0xAC (low seven bits 0x2C plus the continuation bit), then 0x02.
    do {
        std::uint8_t byte = length & 0x7f;
        length >>= 7;
        if (length) byte |= 0x80;
        m_bytes.push_back(byte);
    } while (length);
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
}

void NrbfRecordWriter::TypeInfo(const NrbfMemberType& type, const LibraryIds& libraries) {
    switch (type.kind) {
    case NrbfBinaryType::Primitive:
    case NrbfBinaryType::PrimitiveArray:
        Code(type.primitive);
        break;
    case NrbfBinaryType::SystemClass:
        LengthPrefixed(type.className);
        break;
    case NrbfBinaryType::Class:
        LengthPrefixed(type.className);
        Int32(LibraryId(libraries, type.library));
        break;
    default:
        break;
    }
}

} // namespace GameBase::Util
