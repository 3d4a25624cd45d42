/*
 * Writes a graph by walking it from the root with a queue of objects that have an id but no record
 * yet. Each object taken from the queue becomes a class or array record; its strings and structs
 * are written in place, while other objects leave a reference and join the queue when first met.
 * Ids for all of these come from one counter, so the order of GetId and StructId calls shapes the
 * output as much as the order of writes. A value that does not fit its slot returns false through
 * every caller, and Write then gives an empty vector.
 */
#include "GameBase/Util/NrbfWriter.h"

#include "GameBase/Util/NrbfReader.h"
#include "GameBase/Util/NrbfRecordWriter.h"

#include <map>
#include <queue>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace GameBase::Util {

namespace {

// Structs inside structs are written in place; never nest deeper than a reader accepts.
constexpr int MAX_INLINE_DEPTH = NrbfReader::MAX_DEPTH;

// Serves one stream: the counter and the maps are never reset. They hold addresses from the graph,
// which must therefore stay alive and unchanged during Run.
class GraphWriter {
public:
    bool Run(const NrbfGraph& graph) {
        NrbfObject* root = graph.Root();
        if (!root) return false;
        bool isNew = false;
        // The first lookup on a fresh counter, so the root gets id 1.
        const std::int32_t topId = GetId(root, isNew);
        m_out.Header(topId);
        m_queue.push({root, topId});
        // Breadth-first: an object's referenced objects follow it in the order first met.
        while (!m_queue.empty()) {
            const auto [object, id] = m_queue.front();
            m_queue.pop();
            // Queued objects start again at depth 0: a long chain of references does not count as
            // nesting, only structs written in place do.
            if (!WriteObject(*object, id, 0)) return false;
        }
        m_out.End();
        return true;
    }

    std::vector<std::uint8_t> Take() { return std::move(m_out.Bytes()); }

private:
    // The formatter's id rule: every lookup spends one counter value, even for an object
    // that already has an id; only asking again for the object asked for last spends nothing.
    std::int32_t GetId(const void* key, bool& isNew) {
        // Asking for A, B, A, A, C returns 1, 2, 1, 1, 4: the second A spends 3, the third spends
        // nothing.
        if (key == m_previous) {
            isNew = false;
            return m_previousId;
        }
        const std::int32_t candidate = m_nextId++;
        // For a known key emplace keeps the old id, and the candidate is simply lost.
        const auto [it, inserted] = m_ids.emplace(key, candidate);
        isNew = inserted;
        m_previous = key;
        m_previousId = it->second;
        return it->second;
    }
    // Structs are never shared: each takes the negated next counter value.
    std::int32_t StructId() { return -(m_nextId++); }

    void EnsureLibrary(const std::string& library) {
        if (library.empty() || m_libraries.count(library)) return;
        // The formatter keys a new library by a fresh string, so it always spends an id.
        const auto slot = m_libraries.emplace(library, 0).first;
        // Map nodes do not move, so the address of the stored key is a lasting, unique key for
        // GetId. The entry has to exist first, hence the placeholder 0.
        bool isNew = false;
        slot->second = GetId(&slot->first, isNew);
        m_out.Library(slot->second, library);
    }

    bool WriteObject(const NrbfObject& object, std::int32_t id, int depth) {
        if (depth > MAX_INLINE_DEPTH) return false;
        return object.IsArray() ? WriteArray(object, id) : WriteClass(object, id, depth);
    }

    bool WriteClass(const NrbfObject& object, std::int32_t id, int depth) {
        const NrbfClassInfo& layout = *object.Class();
        // Library records cannot sit inside a class record, and the class record looks their ids
        // up in m_libraries, so they all go out first.
        EnsureLibrary(layout.library);
        for (const auto& type : layout.memberTypes)
            if (type.kind == NrbfBinaryType::Class) EnsureLibrary(type.library);
        const auto known = m_layouts.find(layout.name);
        // The name alone is not enough to reuse a layout, since two layouts may share it with
        // different members. The first one stays registered; a differing one is written in full
        // whenever it is met.
        if (known != m_layouts.end() && known->second.second->SameMembers(layout)) {
            m_out.ClassWithId(id, known->second.first);
        } else {
            m_out.Class(id, layout, m_libraries);
            // The id may be a struct's negative one, which later ClassWithId records then name as
            // their metadata.
            if (known == m_layouts.end()) m_layouts.emplace(layout.name, std::make_pair(id, &layout));
        }
        // Values and member types pair up by index, so an object must hold one value for each type
        // in its layout.
        const auto& values = object.Values();
        for (size_t i = 0; i < values.size(); ++i)
            if (!WriteMember(layout.memberTypes[i], values[i], depth)) return false;
        return true;
    }

    bool WriteArray(const NrbfObject& array, std::int32_t id) {
        const NrbfMemberType& element = array.ElementType();
        const auto& values = array.Values();
        const auto length = static_cast<std::int32_t>(values.size());
        // Primitive elements are raw bytes with no record code, so a null among them has no
        // encoding and makes the write fail.
        if (element.kind == NrbfBinaryType::Primitive) {
            m_out.PrimitiveArray(id, length, element.primitive);
            for (const auto& value : values)
                if (!Primitive(element.primitive, value)) return false;
            return true;
        }
        if (element.kind == NrbfBinaryType::Class) EnsureLibrary(element.library);
        m_out.BinaryArray(id, length, element, m_libraries);
        std::int32_t nulls = 0; // runs of nulls fold into one record
        for (const auto& value : values) {
            if (IsNull(value)) {
                ++nulls;
                continue;
            }
            // Flushing before each non-null element keeps positions right: null, null, X, null
            // becomes a run of 2, X, then a single null.
            m_out.Nulls(nulls);
            nulls = 0;
            // Arrays are reached only through the queue, never in place, so struct elements start
            // their depth count afresh.
            if (!WriteNonNull(element, value, 0)) return false;
        }
        // Nulls at the end of the array have no element after them to trigger the flush.
        m_out.Nulls(nulls);
        return true;
    }

    bool WriteMember(const NrbfMemberType& type, const NrbfValue& value, int depth) {
        // Comes before the null test because a null record in a primitive slot would be read as
        // raw value bytes; Primitive refuses the null instead.
        if (type.kind == NrbfBinaryType::Primitive) return Primitive(type.primitive, value);
        if (IsNull(value)) {
            m_out.Null();
            return true;
        }
        return WriteNonNull(type, value, depth);
    }

    // A string in place at its first occurrence, a struct in place, or a reference to an
    // object that is written later.
    bool WriteNonNull(const NrbfMemberType& type, const NrbfValue& value, int depth) {
        if (const auto* text = std::get_if<const std::string*>(&value)) {
            if (type.kind != NrbfBinaryType::String && type.kind != NrbfBinaryType::Object) return false;
            bool isNew = false;
            // The key is the string's address, not its text: equal texts held in two strings give
            // two records.
            const std::int32_t id = GetId(*text, isNew);
            if (isNew)
                m_out.String(id, **text);
            else
                m_out.Reference(id);
            return true;
        }
        const auto* object = std::get_if<NrbfObject*>(&value);
        if (!object || !*object || !Fits(type, **object)) return false;
        if (!(*object)->IsArray() && (*object)->Class()->valueType) {
            // A struct is a value: it has one place. Met twice, the graph is not one we can write.
            if (!m_structs.insert(*object).second) return false;
            return WriteObject(**object, StructId(), depth + 1);
        }
        bool isNew = false;
        const std::int32_t id = GetId(*object, isNew);
        // Queued only on first sight, so shared objects are written once and cycles come to an
        // end.
        if (isNew) m_queue.push({*object, id});
        m_out.Reference(id);
        return true;
    }

    // Checks the object against the declared kind. Only a primitive array slot looks at the object
    // itself; class names are not compared.
    static bool Fits(const NrbfMemberType& type, const NrbfObject& object) {
        switch (type.kind) {
        case NrbfBinaryType::PrimitiveArray:
            return object.IsArray() && object.ElementType().kind == NrbfBinaryType::Primitive &&
                   object.ElementType().primitive == type.primitive;
        case NrbfBinaryType::SystemClass:
        case NrbfBinaryType::Class:
        case NrbfBinaryType::Object:
        case NrbfBinaryType::ObjectArray:
            return true;
        default:
            return false;
        }
    }

    // The variant must hold exactly the declared type, with no conversion: an Int32 in a Single
    // slot fails.
    bool Primitive(NrbfPrimitive type, const NrbfValue& value) {
        switch (type) {
        case NrbfPrimitive::Boolean:
            if (const auto* b = std::get_if<bool>(&value)) return m_out.Boolean(*b), true;
            return false;
        case NrbfPrimitive::Int32:
            if (const auto* i = std::get_if<std::int32_t>(&value)) return m_out.Int32(*i), true;
            return false;
        case NrbfPrimitive::Single:
            if (const auto* f = std::get_if<float>(&value)) return m_out.Single(*f), true;
            return false;
        default:
            return false;
        }
    }

    NrbfRecordWriter m_out;
    std::int32_t m_nextId = 1;
    const void* m_previous = nullptr;
    std::int32_t m_previousId = 0;
    std::unordered_map<const void*, std::int32_t> m_ids;
    NrbfRecordWriter::LibraryIds m_libraries;
    // Class name to the id and layout of the first record written under that name.
    std::map<std::string, std::pair<std::int32_t, const NrbfClassInfo*>> m_layouts;
    std::queue<std::pair<const NrbfObject*, std::int32_t>> m_queue;
    std::unordered_set<const NrbfObject*> m_structs;
};

} // namespace

std::vector<std::uint8_t> NrbfWriter::Write(const NrbfGraph& graph) {
    GraphWriter writer;
    // Drops whatever was written before a failure, so a partial stream never gets out.
    if (!writer.Run(graph)) return {};
    return writer.Take();
}

} // namespace GameBase::Util
