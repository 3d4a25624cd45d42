#pragma once
#include "GameBase/Data/BinaryHeapNode.h"

#include <concepts>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace GameBase::Data {

/// Three-way comparison for heap values: `a.CompareTo(b)`, else through a pointer-like value
/// (`a->CompareTo(*b)`, so shared_ptr<Task> works), else operator<. Negative when a comes first.
template <class T> int HeapCompare(const T& a, const T& b) {
    if constexpr (requires {
                      { a.CompareTo(b) } -> std::convertible_to<int>;
                  })
        return a.CompareTo(b);
    else if constexpr (requires {
                           { (*a).CompareTo(*b) } -> std::convertible_to<int>;
                       })
        return (*a).CompareTo(*b);
    else
        return a < b ? -1 : (b < a ? 1 : 0);
}

/// A min-heap of linked, 1-based numbered nodes. Entry 0 of NodeList is a sentinel (no value,
/// its own parent) that stands for "none": Root and Last are the sentinel when the heap is empty.
/// Equal values never move past each other, so values due together come out in heap order,
/// which is not always the order of adding.
/// Removed nodes are kept for reuse: once the heap has been as large as it gets, Add and Pop
/// allocate nothing.
template <class T> class BinaryHeap {
public:
    using Node = BinaryHeapNode<T>;

    BinaryHeap() {
        auto sentinel = std::make_unique<Node>();
        sentinel->Parent = sentinel.get();
        m_root = m_last = sentinel.get();
        m_nodes.push_back(std::move(sentinel));
    }
    BinaryHeap(const BinaryHeap&) = delete;
    BinaryHeap& operator=(const BinaryHeap&) = delete;

    /// Node k at position k; entry 0 is the sentinel. Transient: do not store across Add/Pop.
    const std::vector<std::unique_ptr<Node>>& NodeList() const { return m_nodes; }
    const Node* Root() const { return m_root; }
    const Node* Last() const { return m_last; }
    int Count() const { return static_cast<int>(m_nodes.size()) - 1; }
    bool IsEmpty() const { return m_nodes.size() == 1; }

    void Add(T value) {
        std::unique_ptr<Node> node = TakeFreeNode();
        Node* added = node.get();
        added->Index = static_cast<int>(m_nodes.size());
        added->Parent = m_nodes[static_cast<size_t>(added->Index / 2)].get();
        m_nodes.push_back(std::move(node));
        m_last = added;
        if (!added->Parent->HasValue())
            m_root = added;
        else
            added->Parent->SetChild(added);
        added->Value = std::move(value);
        // Float up; equal values stay where they are.
        Node* at = added;
        while (at->Parent->HasValue() && HeapCompare(*at->Value, *at->Parent->Value) < 0) {
            std::swap(*at->Value, *at->Parent->Value);
            at = at->Parent;
        }
    }

    /// The smallest value, or none when the heap is empty. Transient: do not store.
    const T* Peek() const { return m_root->HasValue() ? &*m_root->Value : nullptr; }

    /// Removes and returns the smallest value; none when the heap is empty.
    std::optional<T> Pop() {
        if (!m_root->HasValue()) return std::nullopt;
        if (Count() > 1) {
            // The last node's value goes to the root; the last node leaves its parent.
            std::swap(*m_root->Value, *m_last->Value);
            m_last->Parent->RemoveChild();
        }
        T value = std::move(*m_last->Value);
        Recycle();
        if (Count() == 0) {
            m_root = m_last = m_nodes[0].get();
        } else {
            m_last = m_nodes.back().get();
            SinkRoot();
        }
        return value;
    }

    void Clear() {
        while (Count() > 0)
            Recycle();
        m_root = m_last = m_nodes[0].get();
    }

private:
    std::unique_ptr<Node> TakeFreeNode() {
        if (m_free.empty()) return std::make_unique<Node>();
        std::unique_ptr<Node> node = std::move(m_free.back());
        m_free.pop_back();
        return node;
    }

    // Takes the highest-numbered node out of NodeList and keeps it for a later Add.
    void Recycle() {
        std::unique_ptr<Node> node = std::move(m_nodes.back());
        m_nodes.pop_back();
        node->Value.reset();
        node->Parent = nullptr;
        node->Childs = {};
        m_free.push_back(std::move(node));
    }

    void SinkRoot() {
        Node* at = m_root;
        for (;;) {
            Node* left = at->LeftChild();
            Node* right = at->RightChild();
            Node* picked = nullptr;
            if (left && right) {
                picked = HeapCompare(*left->Value, *right->Value) < 0 ? left : right;
                if (HeapCompare(*at->Value, *picked->Value) <= 0) return;
            } else if (left) {
                if (HeapCompare(*at->Value, *left->Value) <= 0) return;
                picked = left;
            } else {
                return;
            }
            std::swap(*at->Value, *picked->Value);
            at = picked;
        }
    }

    std::vector<std::unique_ptr<Node>> m_nodes;
    std::vector<std::unique_ptr<Node>> m_free;
    Node* m_root;
    Node* m_last;
};

} // namespace GameBase::Data
