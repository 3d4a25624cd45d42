/*
 * Turns node JSON into live scene objects, and live objects back into node JSON. Both ways of
 * instantiating end in BuildAndActivate: a template passes its parsed file, while a copy first
 * serializes the original and passes that snapshot along with the list of outside objects it
 * refers to. TreeBuilder creates the whole tree under an inactive root, queues each component's
 * JSON, and reads the queued fields only once every object exists. The root gets its authored
 * active flag last. An error is logged with its place in the tree and makes Build destroy the
 * root, so callers get a finished tree or null.
 */
#include "Engine/Resources/Template.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Resources/Layers.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TypeRegistry.h"

#include <glm/gtc/quaternion.hpp>

namespace Engine {

// Checks only that the top level is an object. Nodes, component types and fields are checked when
// a TreeBuilder walks them, so a non-null template may still fail to instantiate.
std::shared_ptr<Template> Template::FromJson(Json json, const std::string& resPath) {
    if (!json.is_object()) {
        Log::Error(resPath + ": a template must be a JSON object");
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->root = std::move(json);
    t->SetResourcePath(resPath);
    return t;
}

namespace {

// The outermost builder has depth 0 and each nested one adds 1, so depth 16 still builds and a
// template node inside it fails. This ends the recursion when a template includes itself.
constexpr int kMaxNesting = 16;

// Used only to warn about unknown keys. A key newly handled in ApplyNode or CreateNode must be
// added here too, or valid files would log warnings.
const char* const kNodeKeys[] = {"name",         "tag",   "layer", "active",     "position", "rotation",
                                 "rotationQuat", "scale", "rect",  "components", "children", "template"};

// Builds one template tree in two passes: every object and component first, then the fields,
// so a reference may point at any object of the tree.
class TreeBuilder {
public:
    // The externals list is borrowed, may be null, and must outlive Build. Use one builder per
    // tree, since m_pending is not cleared between calls.
    TreeBuilder(std::string resPath, const std::vector<Object*>* externals, int depth)
        : m_resPath(std::move(resPath)), m_externals(externals), m_depth(depth) {}

    SceneObject* Build(const Json& node, SceneObject* parent) {
        Runtime& rt = Runtime::Current();
        // The last path segment names the root until the node's own name replaces it:
        // "Prefab/Effect/Shield" gives "Shield", and a path without a slash is used whole.
        const size_t slash = m_resPath.rfind('/');
        SceneObject* root =
            rt.CreateObject(slash == std::string::npos ? m_resPath : m_resPath.substr(slash + 1), parent);
        root->SetActive(false); // no hooks until every field is set
        m_root = root;
        // CreateNode must finish the whole tree before any field is read, because a field may
        // refer to an object that comes later in the file.
        if (!CreateNode(node, root, "") || !ReadAllFields()) {
            rt.DestroyImmediate(root);
            return nullptr;
        }
        return root;
    }

    /// The root's authored active flag, applied by the caller once the tree is complete.
    bool RootActive() const { return m_rootActive; }

private:
    // A component waiting for the second pass. Its pointers own nothing: the scene object owns the
    // component, and json points into the node tree given to Build, which must stay alive and
    // unchanged until ReadAllFields is done.
    struct PendingFields {
        Component* component;
        const TypeInfo* info;
        const Json* json;
        std::string where;
    };

    // Returns false in every case, so a check can log and leave in one statement. An empty where
    // means the root.
    bool Fail(const std::string& where, const std::string& what) {
        Log::Error(m_resPath + ": " + (where.empty() ? "root" : "'" + where + "'") + ": " + what);
        return false;
    }

    // Applies a node's own values, not its components or children. A missing name, tag, layer or
    // transform key keeps the object's present value, which lets BuildNested lay a partial node
    // over a built object. Values set before a failing check stay set, so the caller must discard
    // the object.
    bool ApplyNode(const Json& node, SceneObject* obj, const std::string& where, bool isRoot) {
        if (!node.is_object()) return Fail(where, "a node must be an object");
        if (auto it = node.find("name"); it != node.end()) {
            if (!it->is_string()) return Fail(where, "field 'name': expected a string");
            obj->SetName(it->get<std::string>());
        }
        if (auto it = node.find("tag"); it != node.end()) {
            if (!it->is_string()) return Fail(where, "field 'tag': expected a string");
            obj->SetTag(it->get<std::string>());
        }
        if (auto it = node.find("layer"); it != node.end()) {
            // Stays -1 for a value that is neither string nor integer, so that case ends in the
            // same range error as a number such as 32.
            int layer = -1;
            if (it->is_string())
                layer = Layers::NameToLayer(it->get<std::string>());
            else if (it->is_number_integer())
                layer = it->get<int>();
            if (layer < 0 || layer > 31)
                return Fail(where, "field 'layer': expected a known layer name or 0-31");
            obj->SetLayer(layer);
        }
        JsonReadContext ctx;
        ctx.assetPath = m_resPath;
        ctx.fieldPath.push_back(where.empty() ? "root" : where);
        if (auto it = node.find("rect"); it != node.end()) {
            RectTransform& rect = obj->UseRectTransform();
            ctx.fieldPath.push_back("rect");
            JsonField<RectTransform>::Read(*it, rect, ctx);
            if (ctx.failed) return false;
            // The context is used again for rotationQuat, whose errors would otherwise be placed
            // under rect.
            ctx.fieldPath.pop_back();
        }
        // Only now: a rect replaces the object's plain transform.
        Transform& t = obj->GetTransform();
        if (auto it = node.find("position"); it != node.end()) {
            // Starts from the present value so that a pair leaves z alone: [3, 4] over (0, 0, 7)
            // gives (3, 4, 7).
            glm::vec3 p = t.localPosition;
            if (!it->is_array() || it->size() < 2 || it->size() > 3)
                return Fail(where, "field 'position': expected [x, y] or [x, y, z]");
            for (size_t i = 0; i < it->size(); ++i) {
                if (!(*it)[i].is_number()) return Fail(where, "field 'position': expected numbers");
                p[static_cast<int>(i)] = (*it)[i].get<float>();
            }
            t.localPosition = p;
        }
        if (auto it = node.find("rotation"); it != node.end()) {
            if (it->is_number()) {
                t.SetLocalEulerZ(it->get<float>());
            } else if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() &&
                       (*it)[2].is_number()) {
                glm::vec3 e((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
                t.localRotation = glm::quat(glm::radians(e));
            } else {
                return Fail(where, "field 'rotation': expected degrees about z or [x, y, z] degrees");
            }
        }
        // Read after rotation, so the quaternion wins when a node has both.
        if (auto it = node.find("rotationQuat"); it != node.end()) {
            glm::vec4 q;
            if (!JsonField<glm::vec4>::Read(*it, q, ctx))
                return Fail(where, "field 'rotationQuat': expected [x, y, z, w]");
            // The JSON order is x, y, z, w, as SerializeNode writes it, but this constructor takes
            // w first.
            t.localRotation = glm::quat(q.w, q.x, q.y, q.z);
        }
        if (auto it = node.find("scale"); it != node.end()) {
            if (it->is_number()) {
                // A single number sets z as well, while a pair keeps it: 2 gives (2, 2, 2), but
                // [2, 2] over (1, 1, 1) gives (2, 2, 1).
                t.localScale = glm::vec3(it->get<float>());
            } else {
                glm::vec3 s = t.localScale;
                if (!it->is_array() || it->size() < 2 || it->size() > 3)
                    return Fail(where, "field 'scale': expected a number or [x, y(, z)]");
                for (size_t i = 0; i < it->size(); ++i) {
                    if (!(*it)[i].is_number()) return Fail(where, "field 'scale': expected numbers");
                    s[static_cast<int>(i)] = (*it)[i].get<float>();
                }
                t.localScale = s;
            }
        }
        bool active = true;
        if (auto it = node.find("active"); it != node.end()) {
            if (!it->is_boolean()) return Fail(where, "field 'active': expected true or false");
            active = it->get<bool>();
        }
        // The root must stay inactive until the fields are read, so its flag is only stored here.
        // Other nodes can take theirs at once because they sit below that inactive root.
        if (isRoot)
            m_rootActive = active;
        else
            obj->SetActive(active);
        return true;
    }

    bool CreateNode(const Json& node, SceneObject* obj, const std::string& where) {
        const bool isRoot = obj == m_root;
        if (!ApplyNode(node, obj, where, isRoot)) return false;
        for (auto& [key, value] : node.items()) {
            bool known = false;
            for (const char* k : kNodeKeys)
                known |= key == k;
            if (!known) Log::Warning(m_resPath + ": '" + where + "': unknown key '" + key + "' ignored");
        }
        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array()) return Fail(where, "field 'components': expected an array");
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& cj = (*it)[i];
                // Places a component in messages: the first one on "Body/Tail" is
                // "Body/Tail.components[0]", and on the root just "components[0]".
                const std::string cwhere =
                    (where.empty() ? "" : where + ".") + "components[" + std::to_string(i) + "]";
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                    return Fail(cwhere, "field 'type': expected a component type name");
                const std::string typeName = cj["type"].get<std::string>();
                const TypeInfo* info = TypeRegistry::Find(typeName);
                // makeComponent is empty for component types that are abstract or have no default
                // constructor, so a registered name alone is not enough.
                if (!info || info->kind != TypeKind::Component || !info->makeComponent)
                    return Fail(cwhere, "field 'type': unknown component type '" + typeName + "'");
                std::unique_ptr<Component> component = info->makeComponent();
                // Set before the component is attached, so the object receives it with its
                // authored flag.
                if (auto en = cj.find("enabled"); en != cj.end()) {
                    if (!en->is_boolean()) return Fail(cwhere, "field 'enabled': expected true or false");
                    component->SetEnabled(en->get<bool>());
                }
                // Ownership moves to the object here; the raw pointer is kept for the second pass.
                Component* raw = obj->AddComponent(std::move(component));
                m_pending.push_back({raw, info, &cj, cwhere + "(" + typeName + ")"});
            }
        }
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) return Fail(where, "field 'children': expected an array");
            Runtime& rt = Runtime::Current();
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& child = (*it)[i];
                // An unnamed child is called after its index in the array, such as "child2" for
                // the third, both as an object and in message paths.
                std::string childName =
                    child.is_object() && child.contains("name") && child["name"].is_string()
                        ? child["name"].get<std::string>()
                        : "child" + std::to_string(i);
                const std::string cwhere = where.empty() ? childName : where + "/" + childName;
                // The inner builder creates the nested template's own components and children, so
                // this node must not go through CreateNode as well.
                if (child.is_object() && child.contains("template")) {
                    if (!BuildNested(child, obj, cwhere)) return false;
                    continue;
                }
                SceneObject* c = rt.CreateObject(childName, obj);
                if (!CreateNode(child, c, cwhere)) return false;
            }
        }
        return true;
    }

    bool BuildNested(const Json& node, SceneObject* parent, const std::string& where) {
        if (!node["template"].is_string()) return Fail(where, "field 'template': expected a resource path");
        if (m_depth + 1 > kMaxNesting)
            return Fail(where, "templates nested too deep (a template includes itself?)");
        const std::string path = node["template"].get<std::string>();
        auto nested = Resources::Load<Template>(path);
        if (!nested) return Fail(where, "field 'template': cannot load template '" + path + "'");
        // Gets the nested path, so messages name the file at fault, and has its own root and
        // queue. Its fields are all read before Build returns, while the local nested pointer
        // still keeps their JSON alive.
        TreeBuilder inner(path, m_externals, m_depth + 1);
        SceneObject* obj = inner.Build(nested->root, parent);
        if (!obj) return Fail(where, "the nested template '" + path + "' is broken");
        obj->SetActive(inner.RootActive());
        // The including node may override name, place and active flag.
        Json overrides = Json::object();
        // Only the keys listed here reach ApplyNode.
        for (const char* key : {"name", "tag", "layer", "active", "position", "rotation", "scale"})
            if (node.contains(key)) overrides[key] = node[key];
        return ApplyNode(overrides, obj, where, false);
    }

    // Second pass, in creation order. The context carries the tree's root and the externals list,
    // against which references are resolved. It stops at the first component that fails.
    bool ReadAllFields() {
        for (auto& p : m_pending) {
            JsonReadContext ctx;
            ctx.assetPath = m_resPath;
            ctx.templateRoot = m_root;
            ctx.externals = m_externals;
            ctx.fieldPath.push_back(p.where);
            JsonReader reader(*p.json, ctx);
            p.info->read(p.component, reader);
            if (ctx.failed) return false;
            // These two keys were already handled by CreateNode and are not fields of the
            // component.
            reader.CheckUnknown({"type", "enabled"});
        }
        return true;
    }

    std::string m_resPath;
    const std::vector<Object*>* m_externals;
    int m_depth;
    SceneObject* m_root = nullptr;
    bool m_rootActive = true;
    std::vector<PendingFields> m_pending;
};

SceneObject* BuildAndActivate(const Json& node, const std::string& resPath, SceneObject* parent,
                              const std::vector<Object*>* externals) {
    TreeBuilder builder(resPath, externals, 0);
    SceneObject* root = builder.Build(node, parent);
    if (root) root->SetActive(builder.RootActive());
    return root;
}

// Recurses with the same root and externals throughout: every node's references are judged against
// the top of the copied subtree, and outside objects gather in one list.
Json SerializeNode(const SceneObject& obj, const SceneObject& root, std::vector<Object*>* externals) {
    Json node = Json::object();
    node["name"] = obj.Name();
    node["tag"] = obj.Tag();
    node["layer"] = obj.Layer();
    node["active"] = obj.ActiveSelf();
    const Transform& t = obj.GetTransform();
    JsonWriteContext ctx;
    ctx.root = &root;
    ctx.externals = externals;
    if (auto* rect = obj.GetRectTransform()) node["rect"] = WriteFields(*rect, ctx);
    node["position"] = {t.localPosition.x, t.localPosition.y, t.localPosition.z};
    node["rotationQuat"] = {t.localRotation.x, t.localRotation.y, t.localRotation.z, t.localRotation.w};
    node["scale"] = {t.localScale.x, t.localScale.y, t.localScale.z};
    Json components = Json::array();
    for (auto& c : obj.Components()) {
        // Looks up the dynamic type, so a component is written with the fields of its actual class
        // rather than those of a base.
        const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*c)));
        if (!info) {
            Log::Warning("copying '" + obj.Name() + "': component " + typeid(*c).name() +
                         " is not registered and is left out");
            continue;
        }
        Json cj = Json::object();
        JsonWriter writer(cj, ctx);
        info->write(c.get(), writer);
        cj["type"] = info->name;
        if (!c->Enabled()) cj["enabled"] = false;
        components.push_back(std::move(cj));
    }
    node["components"] = std::move(components);
    Json children = Json::array();
    for (size_t i = 0; i < obj.ChildCount(); ++i) {
        const SceneObject* child = obj.GetChild(i);
        // An object already marked for destruction must not come back to life in the copy.
        if (!child->IsDestroyPending()) children.push_back(SerializeNode(*child, root, externals));
    }
    node["children"] = std::move(children);
    return node;
}

} // namespace

SceneObject* Instantiate(const Template& tmpl, SceneObject* parent) {
    return BuildAndActivate(tmpl.root, tmpl.ResourcePath(), parent, nullptr);
}

Json SerializeObject(const SceneObject& obj, std::vector<Object*>* externals) {
    return SerializeNode(obj, obj, externals);
}

// The same list is filled while writing and read while building, so it has to live across both
// calls. The snapshot is complete before anything is created, so the new objects cannot end up in
// it, even when parent lies inside the original.
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent) {
    std::vector<Object*> externals;
    Json node = SerializeObject(original, &externals);
    return BuildAndActivate(node, "copy of '" + original.Name() + "'", parent, &externals);
}

} // namespace Engine
