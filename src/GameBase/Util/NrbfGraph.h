#pragma once
#include "GameBase/Util/NrbfClassInfo.h"
#include "GameBase/Util/NrbfObject.h"
#include "GameBase/Util/NrbfValue.h"

#include <deque>
#include <string>

namespace GameBase::Util {

/// An object graph as the MS-NRBF stream stores it: class layouts, objects, strings and a root.
///
/// This is the middle ground between the stream and the game's records. NrbfWriter turns a
/// graph into stream bytes laid out exactly as the reference formatter lays them out;
/// NrbfReader turns untrusted bytes into a graph (or nothing). Game code maps its own records
/// to and from a graph (PlayerCodec, NrbfPairList) and never sees the stream itself.
///
/// The graph owns everything it hands out; pointers stay valid while the graph lives (also
/// after a move). Objects may refer to each other freely, cycles included.
class NrbfGraph {
public:
    NrbfGraph() = default;
    NrbfGraph(NrbfGraph&&) = default;
    NrbfGraph& operator=(NrbfGraph&&) = default;
    NrbfGraph(const NrbfGraph&) = delete;
    NrbfGraph& operator=(const NrbfGraph&) = delete;

    /// Stores a class layout for objects to share.
    const NrbfClassInfo* AddClass(NrbfClassInfo layout);
    /// A new class instance with null members.
    NrbfObject* NewObject(const NrbfClassInfo* layout);
    /// A new array of `length` elements, all null.
    NrbfObject* NewArray(NrbfMemberType elementType, size_t length);
    /// A new string instance. The empty string is one shared instance unless `shareEmpty` is
    /// false (the reader keeps the stream's own instances).
    const std::string* NewString(std::string text, bool shareEmpty = true);

    NrbfObject* Root() const { return m_root; }
    void SetRoot(NrbfObject* root) { m_root = root; }

    size_t ObjectCount() const { return m_objects.size(); }

private:
    std::deque<NrbfClassInfo> m_classes;
    std::deque<NrbfObject> m_objects;
    std::deque<std::string> m_strings;
    const std::string* m_empty = nullptr;
    NrbfObject* m_root = nullptr;
};

} // namespace GameBase::Util
