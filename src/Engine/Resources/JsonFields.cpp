/*
 * Builds the field paths used in messages, reports read errors and unknown keys, and turns object
 * references into JSON and back. The first failure sets a flag in the shared context that the
 * readers test, so one bad field gives one error. WriteReference and ResolveReference must agree
 * on their two forms: a path below the root, or an index into a list of outside objects.
 */
#include "Engine/Resources/JsonFields.h"

#include "Engine/Core/Log.h"

namespace Engine {

// Joins the parts with dots: "carList[2]" and "speed" give "carList[2].speed".
std::string JsonReadContext::FieldPath() const {
    std::string path;
    for (auto& part : fieldPath)
        path += path.empty() ? part : "." + part;
    return path;
}

void JsonReadContext::Fail(const std::string& what) {
    if (failed) return;
    failed = true;
    Log::Error(assetPath + ": field '" + FieldPath() + "': " + what);
}

void JsonReadContext::Warn(const std::string& what) const {
    Log::Warning(assetPath + (fieldPath.empty() ? "" : ": field '" + FieldPath() + "'") + ": " + what);
}

// Must run after the fields are visited, since those visits fill m_seen.
void JsonReader::CheckUnknown(std::initializer_list<const char*> skip) const {
    if (!m_object.is_object()) return;
    for (auto& [key, value] : m_object.items()) {
        if (m_seen.count(key)) continue;
        bool skipped = false;
        for (const char* s : skip)
            skipped |= key == s;
        if (!skipped) m_ctx.Warn("unknown field '" + key + "' ignored");
    }
}

namespace detail {

Object* ResolveReference(const Json& j, JsonReadContext& ctx, bool wantComponent,
                         Component* (*pick)(SceneObject*), bool& ok) {
    // `ok` turns false only for a value of the wrong kind. Other misses leave it true and return
    // null, and a path that finds nothing has by then been logged through `ctx`.
    ok = true;
    if (j.is_null()) return nullptr;
    if (j.is_object() && j.contains("$external") && j["$external"].is_number_unsigned()) {
        size_t index = j["$external"].get<size_t>();
        if (!ctx.externals || index >= ctx.externals->size()) return nullptr;
        return (*ctx.externals)[index];
    }
    if (!j.is_string()) {
        ok = false;
        return nullptr;
    }
    if (!ctx.templateRoot) {
        ctx.Warn("an object reference outside a template is ignored");
        return nullptr;
    }
    SceneObject* obj = ctx.templateRoot->Find(j.get<std::string>());
    if (!obj) {
        ctx.Fail("no object at '" + j.get<std::string>() + "' in the template");
        return nullptr;
    }
    if (!wantComponent) return obj;
    Component* c = pick(obj);
    if (!c) ctx.Fail("the object at '" + j.get<std::string>() + "' has no component of the wanted type");
    return c;
}

Json WriteReference(Object* target, JsonWriteContext& ctx) {
    if (!target) return nullptr;
    SceneObject* obj = dynamic_cast<SceneObject*>(target);
    if (!obj)
        if (auto* c = dynamic_cast<Component*>(target)) obj = c->GetSceneObject();
    if (obj && ctx.root && (obj == ctx.root || obj->IsChildOf(ctx.root))) return obj->PathFrom(ctx.root);
    if (ctx.externals) {
        ctx.externals->push_back(target);
        // The index is that of the entry just added: the first outside reference gets 0.
        return Json{{"$external", ctx.externals->size() - 1}};
    }
    return nullptr;
}

} // namespace detail
} // namespace Engine
