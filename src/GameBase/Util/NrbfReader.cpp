/*
 * Decodes MS-NRBF bytes into an NrbfGraph, or into nothing at the first broken rule. Parse reads
 * the header and then top-level records up to MessageEnd. Record picks the decoder for a record
 * code; Instance and BinaryArray call Value for their contents, which leads back to Record for
 * nested records. References are only noted on the way and filled in at the end, so a record may
 * refer to an id that appears later. Each step returns false after a failure, and callers must
 * stop at once because the position and the graph are then half advanced.
 */
#include "GameBase/Util/NrbfReader.h"

#include <bit>
#include <map>
#include <vector>

namespace GameBase::Util {

namespace {

// Far more members than any of our classes has; keeps a hostile count from costing much.
constexpr std::int32_t MAX_MEMBERS = 4096;

// Decodes each sequence to its code point and checks the result, not just the bit patterns.
// Besides broken sequences it refuses overlong forms, UTF-16 surrogates and values above 0x10ffff.
bool ValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        std::uint32_t code = 0;
        if ((c & 0xe0) == 0xc0) {
            extra = 1;
            code = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2;
            code = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra and must lie inside the text: a two-byte
        // lead at the very end has i + 1 equal to the size and fails.
        if (i + static_cast<size_t>(extra) >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        // Indexed by the number of continuation bytes: the least value that needs that length. The
        // bytes C0 80 decode to 0, below 0x80, and are refused as overlong.
        static constexpr std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < smallest[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// Encoded bytes per element, with 0 as the mark for a type the reader does not decode. It must
// agree with the cases in Primitive, which does the actual reading.
size_t PrimitiveSize(NrbfPrimitive type) {
    switch (type) {
    case NrbfPrimitive::Boolean:
        return 1;
    case NrbfPrimitive::Int32:
    case NrbfPrimitive::Single:
        return 4;
    default:
        return 0; // not used by our graphs: refused
    }
}

// Holds the state of one pass over one stream. It borrows the bytes, and Run moves the graph out,
// so an instance serves for a single Run.
class StreamReader {
public:
    explicit StreamReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::unique_ptr<NrbfGraph> Run(std::string* error) {
        const bool ok = Parse();
        if (!ok) {
            if (error) *error = m_error;
            return nullptr;
        }
        return std::move(m_graph);
    }

private:
    bool Parse() {
        if (m_bytes.size() > NrbfReader::MAX_STREAM_BYTES) return Fail("stream too large");
        std::int32_t rootId = 0;
        if (!Header(rootId)) return false;
        // Libraries, objects and strings may come in any number here, as long as each library or
        // class is read before something uses it. Only MessageEnd leaves the loop; running out of
        // bytes first is an error.
        for (;;) {
            std::uint8_t code = 0;
            if (!U8(code)) return false;
            if (code == static_cast<std::uint8_t>(NrbfRecord::MessageEnd)) break;
            if (!TopRecord(code)) return false;
        }
        if (m_pos != m_bytes.size()) return Fail("bytes after MessageEnd");
        // All ids are known only now. The noted slots are still valid because they point into
        // value vectors that got their full size at creation and are not resized while reading.
        for (const auto& [slot, id] : m_fixups) {
            auto it = m_ids.find(id);
            if (it == m_ids.end()) return Fail("reference to an unknown id");
            *slot = it->second;
        }
        // The header names the root by id. It must be a class instance or an array; a string under
        // that id is refused.
        auto root = m_ids.find(rootId);
        if (root == m_ids.end() || !std::holds_alternative<NrbfObject*>(root->second))
            return Fail("root object missing");
        m_graph->SetRoot(std::get<NrbfObject*>(root->second));
        return true;
    }

    bool Header(std::int32_t& rootId) {
        std::uint8_t code = 0;
        std::int32_t headerId = 0, major = 0, minor = 0;
        if (!U8(code) || code != static_cast<std::uint8_t>(NrbfRecord::SerializedStreamHeader))
            return Fail("not a stream header");
        // The header id is read to move past it but is not checked.
        if (!I32(rootId) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
        if (major != 1 || minor != 0) return Fail("unknown format version");
        return true;
    }

    // Top-level objects are not stored in any slot; they are reachable through their registered
    // id, hence the throwaway value. References and nulls are refused here because they only make
    // sense inside a holder.
    bool TopRecord(std::uint8_t code) {
        NrbfValue ignored;
        switch (static_cast<NrbfRecord>(code)) {
        case NrbfRecord::BinaryLibrary:
            return Library();
        case NrbfRecord::ClassWithMembersAndTypes:
        case NrbfRecord::SystemClassWithMembersAndTypes:
        case NrbfRecord::ClassWithId:
        case NrbfRecord::BinaryObjectString:
        case NrbfRecord::ArraySinglePrimitive:
        case NrbfRecord::BinaryArray:
            return Record(static_cast<NrbfRecord>(code), ignored, 0);
        default:
            return Fail("record not allowed here");
        }
    }

    // One record that stands for a value: a member value, an array element or a top-level
    // object. `nullRun` receives the element count of a null run (arrays only).
    bool Value(NrbfValue& slot, int depth, std::int32_t* nullRun) {
        // Goes round again only after a library record, so a series of libraries does not add to
        // the nesting depth.
        for (;;) {
            std::uint8_t code = 0;
            if (!U8(code)) return false;
            switch (static_cast<NrbfRecord>(code)) {
            case NrbfRecord::BinaryLibrary:
                if (!Library()) return false;
                continue; // a library may precede the record that uses it
            case NrbfRecord::ObjectNull:
                slot = std::monostate{};
                if (nullRun) *nullRun = 1;
                return true;
            case NrbfRecord::ObjectNullMultiple256: {
                std::uint8_t count = 0;
                if (!nullRun) return Fail("null run outside an array");
                if (!U8(count)) return false;
                // A run of 0 would be mistaken by BinaryArray for a real value, since 0 is how
                // that case is reported.
                if (count == 0) return Fail("empty null run");
                *nullRun = count;
                return true;
            }
            case NrbfRecord::ObjectNullMultiple: {
                std::int32_t count = 0;
                if (!nullRun) return Fail("null run outside an array");
                if (!I32(count)) return false;
                if (count <= 0) return Fail("empty null run");
                *nullRun = count;
                return true;
            }
            case NrbfRecord::MemberReference: {
                std::int32_t id = 0;
                if (!I32(id)) return false;
                if (id == 0) return Fail("reference to id 0");
                // The slot stays null until Parse fills it in, so nothing may rely on a referenced
                // value while records are still being read.
                slot = std::monostate{};
                m_fixups.emplace_back(&slot, id);
                if (nullRun) *nullRun = 0;
                return true;
            }
            case NrbfRecord::BinaryObjectString:
            case NrbfRecord::ClassWithMembersAndTypes:
            case NrbfRecord::SystemClassWithMembersAndTypes:
            case NrbfRecord::ClassWithId:
            case NrbfRecord::ArraySinglePrimitive:
            case NrbfRecord::BinaryArray:
                if (nullRun) *nullRun = 0;
                // The only place where depth grows. A top-level list is at depth 0, an array
                // nested in it at 1, and the entries nested in that array at 2.
                return Record(static_cast<NrbfRecord>(code), slot, depth + 1);
            default:
                return Fail("record not allowed as a value");
            }
        }
    }

    bool Record(NrbfRecord code, NrbfValue& slot, int depth) {
        // Bounds the recursion through Value, Record and Instance or BinaryArray, and with it the
        // use of the call stack.
        if (depth > NrbfReader::MAX_DEPTH) return Fail("records nested too deeply");
        switch (code) {
        case NrbfRecord::BinaryObjectString:
            return String(slot);
        case NrbfRecord::ClassWithMembersAndTypes:
        case NrbfRecord::SystemClassWithMembersAndTypes:
            return ClassRecord(code == NrbfRecord::SystemClassWithMembersAndTypes, slot, depth);
        case NrbfRecord::ClassWithId:
            return ClassWithId(slot, depth);
        case NrbfRecord::ArraySinglePrimitive:
            return PrimitiveArray(slot);
        case NrbfRecord::BinaryArray:
            return BinaryArray(slot, depth);
        default:
            return Fail("unsupported record");
        }
    }

    bool Library() {
        std::int32_t id = 0;
        std::string name;
        if (!I32(id) || !Str(name)) return false;
        if (id <= 0) return Fail("library id not positive");
        if (name.empty()) return Fail("library without a name");
        if (!m_libraries.emplace(id, std::move(name)).second) return Fail("library id used twice");
        return true;
    }

    bool String(NrbfValue& slot) {
        std::int32_t id = 0;
        std::string text;
        if (!I32(id) || !Str(text)) return false;
        // Passing false gives each string record its own instance, even for empty text, so each id
        // keeps a separate string.
        const std::string* instance = m_graph->NewString(std::move(text), false);
        slot = instance;
        return Register(id, instance);
    }

    bool ClassRecord(bool system, NrbfValue& slot, int depth) {
        std::int32_t id = 0, count = 0;
        NrbfClassInfo layout;
        if (!I32(id) || !Str(layout.name) || !I32(count)) return false;
        // Each member takes at least one byte for its name and one for its type, so a count above
        // the bytes left cannot be met. Checking first keeps the resizes below small.
        if (count < 0 || count > MAX_MEMBERS || static_cast<size_t>(count) > Left())
            return Fail("bad member count");
        layout.memberNames.resize(static_cast<size_t>(count));
        layout.memberTypes.resize(static_cast<size_t>(count));
        for (auto& name : layout.memberNames)
            if (!Str(name)) return false;
        // The stream groups this data: all names, then all kind bytes, then the extra type details
        // of all members. The loops cannot be merged without reading the wrong bytes.
        for (auto& type : layout.memberTypes) {
            std::uint8_t kind = 0;
            if (!U8(kind)) return false;
            if (kind > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray))
                return Fail("bad binary type");
            type.kind = static_cast<NrbfBinaryType>(kind);
        }
        for (auto& type : layout.memberTypes)
            if (!TypeInfo(type)) return false;
        if (!system) {
            std::int32_t libraryId = 0;
            if (!I32(libraryId)) return false;
            if (!LibraryName(libraryId, layout.library)) return false;
        }
        // A negative id marks a struct written in place. The flag belongs to the layout, so later
        // ClassWithId instances share it whatever their own id.
        layout.valueType = id < 0;
        return Instance(id, m_graph->AddClass(std::move(layout)), slot, depth);
    }

    bool ClassWithId(NrbfValue& slot, int depth) {
        std::int32_t id = 0, metadataId = 0;
        if (!I32(id) || !I32(metadataId)) return false;
        auto layout = m_layouts.find(metadataId);
        if (layout == m_layouts.end()) return Fail("ClassWithId names no earlier class");
        return Instance(id, layout->second, slot, depth);
    }

    // Shared by full class records and ClassWithId: creates the object, then reads one value per
    // member in layout order.
    bool Instance(std::int32_t id, const NrbfClassInfo* layout, NrbfValue& slot, int depth) {
        if (!Spend(layout->memberNames.size())) return false;
        NrbfObject* object = m_graph->NewObject(layout);
        slot = object;
        if (!Register(id, object)) return false;
        // Any instance can lend its layout to a later ClassWithId.
        m_layouts.emplace(id, layout);
        // The id and layout are recorded before the members are read, so a nested ClassWithId can
        // already name this instance.
        auto& values = object->Values();
        for (size_t i = 0; i < values.size(); ++i) {
            const NrbfMemberType& type = layout->memberTypes[i];
            // Primitive members stand in the stream as bare bytes without a record code; all other
            // kinds start with one. The null run pointer is absent because a run cannot span
            // members.
            const bool ok = type.kind == NrbfBinaryType::Primitive ? Primitive(type.primitive, values[i])
                                                                   : Value(values[i], depth, nullptr);
            if (!ok) return false;
        }
        return true;
    }

    bool PrimitiveArray(NrbfValue& slot) {
        std::int32_t id = 0, length = 0;
        std::uint8_t primitive = 0;
        if (!I32(id) || !I32(length) || !U8(primitive)) return false;
        const auto type = static_cast<NrbfPrimitive>(primitive);
        return PrimitiveElements(id, length, type, slot);
    }

    // Reads elements that follow each other without record codes. Both array record forms end up
    // here when the elements are primitive.
    bool PrimitiveElements(std::int32_t id, std::int32_t length, NrbfPrimitive type, NrbfValue& slot) {
        const size_t size = PrimitiveSize(type);
        if (size == 0) return Fail("unsupported primitive type");
        // Dividing the bytes left avoids the overflow that multiplying the length could cause.
        // With 10 bytes left, an Int32 array may have at most 2 elements.
        if (length < 0 || static_cast<size_t>(length) > Left() / size) return Fail("bad array length");
        if (!Spend(static_cast<size_t>(length))) return false;
        NrbfObject* array = m_graph->NewArray(NrbfMemberType::Primitive(type), static_cast<size_t>(length));
        slot = array;
        if (!Register(id, array)) return false;
        for (auto& element : array->Values())
            if (!Primitive(type, element)) return false;
        return true;
    }

    bool BinaryArray(NrbfValue& slot, int depth) {
        std::int32_t id = 0, rank = 0, length = 0;
        std::uint8_t arrayType = 0, kind = 0;
        if (!I32(id) || !U8(arrayType) || !I32(rank)) return false;
        if (arrayType != 0 || rank != 1) return Fail("only single-dimension arrays are supported");
        if (!I32(length) || !U8(kind)) return false;
        if (kind > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray)) return Fail("bad binary type");
        NrbfMemberType element;
        element.kind = static_cast<NrbfBinaryType>(kind);
        if (!TypeInfo(element)) return false;
        if (element.kind == NrbfBinaryType::Primitive)
            return PrimitiveElements(id, length, element.primitive, slot);
        if (length < 0) return Fail("bad array length");
        // The bytes left say nothing about this length, because one short null run can stand for
        // many elements. The value budget is what limits the allocation.
        if (!Spend(static_cast<size_t>(length))) return false;
        NrbfObject* array = m_graph->NewArray(std::move(element), static_cast<size_t>(length));
        slot = array;
        if (!Register(id, array)) return false;
        auto& values = array->Values();
        // For length 5, a string followed by a null run of 4 moves i from 0 to 1 and then to 5.
        // Elements covered by a run keep the null they were created with.
        for (size_t i = 0; i < values.size();) {
            std::int32_t run = 0;
            if (!Value(values[i], depth, &run)) return false;
            if (run == 0) {
                ++i;
                continue;
            }
            // Compares with the elements that remain, so a run can end exactly at the array's end
            // but not beyond it.
            if (static_cast<size_t>(run) > values.size() - i) return Fail("null run past the array end");
            i += static_cast<size_t>(run);
        }
        return true;
    }

    // Reads the details that follow a kind byte, so type.kind must be set beforehand. String,
    // Object, ObjectArray and StringArray have none and consume nothing.
    bool TypeInfo(NrbfMemberType& type) {
        switch (type.kind) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray: {
            std::uint8_t primitive = 0;
            if (!U8(primitive)) return false;
            // Accepts the codes listed in NrbfPrimitive, which has no 0 or 4. A type may be
            // declared here and still be refused by Primitive when a value of it has to be read.
            if (primitive == 0 || primitive == 4 ||
                primitive > static_cast<std::uint8_t>(NrbfPrimitive::String))
                return Fail("bad primitive type");
            type.primitive = static_cast<NrbfPrimitive>(primitive);
            return true;
        }
        case NrbfBinaryType::SystemClass:
            return Str(type.className);
        case NrbfBinaryType::Class: {
            std::int32_t libraryId = 0;
            if (!Str(type.className) || !I32(libraryId)) return false;
            return LibraryName(libraryId, type.library);
        }
        default:
            return true;
        }
    }

    // Looks only at libraries read so far, so a library record must precede the first class or
    // type that uses it.
    bool LibraryName(std::int32_t id, std::string& out) {
        auto it = m_libraries.find(id);
        if (it == m_libraries.end()) return Fail("unknown library id");
        out = it->second;
        return true;
    }

    bool Primitive(NrbfPrimitive type, NrbfValue& out) {
        switch (type) {
        case NrbfPrimitive::Boolean: {
            std::uint8_t byte = 0;
            if (!U8(byte)) return false;
            // Any byte other than 0 counts as true.
            out = byte != 0;
            return true;
        }
        case NrbfPrimitive::Int32: {
            std::int32_t value = 0;
            if (!I32(value)) return false;
            out = value;
            return true;
        }
        case NrbfPrimitive::Single: {
            // The float is stored as its raw 32 bits, so they are reinterpreted and not converted
            // as a number.
            std::int32_t bits = 0;
            if (!I32(bits)) return false;
            out = std::bit_cast<float>(bits);
            return true;
        }
        default:
            return Fail("unsupported primitive type");
        }
    }

    // Objects, arrays and strings share one id space. Ids may be negative but not 0, and a
    // repeated one fails, which keeps every reference unambiguous.
    bool Register(std::int32_t id, NrbfValue value) {
        if (id == 0) return Fail("object id 0");
        if (!m_ids.emplace(id, value).second) return Fail("object id used twice");
        return true;
    }

    // Takes members and array elements from one budget for the whole stream, before they are
    // allocated. Many small objects are therefore limited just like one huge array.
    bool Spend(size_t values) {
        if (values > m_budget) return Fail("too many values");
        m_budget -= values;
        return true;
    }

    // Cannot wrap, because each read checks the bytes left before it moves m_pos forward.
    size_t Left() const { return m_bytes.size() - m_pos; }

    bool U8(std::uint8_t& out) {
        if (Left() < 1) return Fail("stream ends early");
        out = m_bytes[m_pos++];
        return true;
    }
    // Puts the value together from little-endian bytes, so the result does not depend on the
    // host's byte order: 01 02 00 00 gives 1 + 2 * 256 = 513.
    bool I32(std::int32_t& out) {
        if (Left() < 4) return Fail("stream ends early");
        std::uint32_t bits = 0;
        for (int k = 0; k < 4; ++k)
            bits |= static_cast<std::uint32_t>(m_bytes[m_pos++]) << (8 * k);
        out = static_cast<std::int32_t>(bits);
        return true;
    }
    // LengthPrefixedString: UTF-8 byte count as a 7-bit varint of at most 5 bytes.
    bool Str(std::string& out) {
        // Each byte adds 7 bits, lowest first, and its top bit says that another follows: AC 02
        // gives 44 + 2 * 128 = 300.
        std::uint32_t length = 0;
        for (int k = 0;; ++k) {
            std::uint8_t byte = 0;
            if (!U8(byte)) return false;
            // The fifth byte supplies bits 28 and up. Allowing at most 7 there keeps the length
            // within 31 bits and also rules out a sixth byte.
            if (k == 4 && byte > 0x07) return Fail("bad string length");
            length |= static_cast<std::uint32_t>(byte & 0x7f) << (7 * k);
            if (!(byte & 0x80)) break;
            if (k == 4) return Fail("bad string length");
        }
        if (length > Left()) return Fail("string longer than the stream");
        out.assign(reinterpret_cast<const char*>(m_bytes.data() + m_pos), length);
        m_pos += length;
        if (!ValidUtf8(out)) return Fail("string is not UTF-8");
        return true;
    }

    // Keeps the first message only, so the cause closest to the bad bytes survives when a caller
    // fails again on the way out, as Header does after a failed U8. The offset is the read
    // position, which may already be past the offending bytes.
    bool Fail(const char* why) {
        if (m_error.empty()) m_error = "offset " + std::to_string(m_pos) + ": " + why;
        return false;
    }

    std::span<const std::uint8_t> m_bytes;
    size_t m_pos = 0;
    size_t m_budget = NrbfReader::MAX_VALUES;
    std::unique_ptr<NrbfGraph> m_graph = std::make_unique<NrbfGraph>();
    // Ordered maps: ids come from the input, so no hash a hostile stream could flood.
    std::map<std::int32_t, std::string> m_libraries;
    // Layouts by the id of each instance that used them. The pointers lead into m_graph, which
    // owns the layouts.
    std::map<std::int32_t, const NrbfClassInfo*> m_layouts;
    std::map<std::int32_t, NrbfValue> m_ids;
    // Slots that wait for an object, each with the id it refers to.
    std::vector<std::pair<NrbfValue*, std::int32_t>> m_fixups;
    std::string m_error;
};

} // namespace

// The graph holds copies of the text it needs, so the bytes only have to last for this call.
std::unique_ptr<NrbfGraph> NrbfReader::Read(std::span<const std::uint8_t> bytes, std::string* error) {
    StreamReader reader(bytes);
    return reader.Run(error);
}

} // namespace GameBase::Util
