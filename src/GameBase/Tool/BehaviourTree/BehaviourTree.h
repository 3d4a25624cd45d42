#pragma once
#include "GameBase/Tool/BehaviourTree/ControlNode.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace GameBase::Tool::BehaviourTree {

/// A behaviour tree with a blackboard. It has no scheduler: its owner calls Prepare once, then
/// Update once per frame; each Update advances every running node by at most one step. A
/// finished tree restarts by itself: one tick to reset, one tick to begin again.
class BehaviourTree {
public:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    /// The blackboard: values shared by the nodes, by text key.
    using Billboard = std::unordered_map<std::string, std::any, KeyHash, std::equal_to<>>;

    ControlNode* BaseControlNode() const { return m_root.get(); }
    /// Takes the root (the old one is destroyed).
    void SetBaseControlNode(std::unique_ptr<ControlNode> root) { m_root = std::move(root); }

    /// A new empty blackboard, and the root prepared.
    void Prepare();
    /// One tick: Tick(root).
    void Update() { Tick(m_root.get()); }

    /// The value under key, or null when the key is absent. Transient: do not store.
    const std::any* GetVal(std::string_view key) const;
    /// The value under key as a T, or null when absent or of another type.
    template <class T> const T* GetVal(std::string_view key) const {
        const std::any* v = GetVal(key);
        return v ? std::any_cast<T>(v) : nullptr;
    }
    /// Stores or overwrites.
    void SetVal(std::string_view key, std::any value) {
        m_billboard.insert_or_assign(std::string(key), std::move(value));
    }
    const Billboard& GetBillboard() const { return m_billboard; }

    /// One tick of a tree with this root: a runnable root takes one step; a finished one is
    /// prepared again; a root that was never prepared (None), or no root, does nothing.
    static void Tick(TreeNode* root);

private:
    std::unique_ptr<ControlNode> m_root;
    Billboard m_billboard;
};

} // namespace GameBase::Tool::BehaviourTree
