#pragma once
#include <array>
#include <optional>

namespace GameBase::Data {

/// One numbered node of a BinaryHeap. Node k has parent k / 2 and children 2k (left) and
/// 2k + 1 (right). Owned by its heap; the links are plain pointers into the same heap.
template <class T> class BinaryHeapNode {
public:
    std::optional<T> Value; ///< empty only for the sentinel (number 0)
    int Index = 0;
    BinaryHeapNode* Parent = nullptr;
    std::array<BinaryHeapNode*, 2> Childs{};

    bool HasValue() const { return Value.has_value(); }
    BinaryHeapNode* LeftChild() const { return Childs[0]; }
    BinaryHeapNode* RightChild() const { return Childs[1]; }
    /// Puts the node into slot (its number mod 2): even numbers left, odd numbers right.
    void SetChild(BinaryHeapNode* node) { Childs[static_cast<size_t>(node->Index % 2)] = node; }
    /// Clears the right slot if it is filled, otherwise the left one.
    void RemoveChild() {
        if (Childs[1])
            Childs[1] = nullptr;
        else
            Childs[0] = nullptr;
    }
};

} // namespace GameBase::Data
