/*
 * Provides the storage behind a graph: layouts, objects and strings are each appended to their own
 * deque, and the caller gets the address of the new element. A deque leaves its elements in place
 * when it grows at the end; a vector would move them and leave earlier pointers dangling.
 */
#include "GameBase/Util/NrbfGraph.h"

namespace GameBase::Util {

const NrbfClassInfo* NrbfGraph::AddClass(NrbfClassInfo layout) {
    m_classes.push_back(std::move(layout));
    return &m_classes.back();
}

NrbfObject* NrbfGraph::NewObject(const NrbfClassInfo* layout) {
    m_objects.emplace_back(layout);
    return &m_objects.back();
}

NrbfObject* NrbfGraph::NewArray(NrbfMemberType elementType, size_t length) {
    m_objects.emplace_back(std::move(elementType), length);
    return &m_objects.back();
}

const std::string* NrbfGraph::NewString(std::string text, bool shareEmpty) {
    // "" is a single instance in .NET, so writers share it; mirror that for byte-equal output.
    if (text.empty() && shareEmpty) {
        // Created on the first shared request; strings added with shareEmpty false neither use nor
        // set this instance.
        if (!m_empty) {
            m_strings.emplace_back();
            m_empty = &m_strings.back();
        }
        return m_empty;
    }
    m_strings.push_back(std::move(text));
    return &m_strings.back();
}

} // namespace GameBase::Util
