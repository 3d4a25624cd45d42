/*
 * Converts between C++ records and JSON, with one JsonField specialisation per kind of field. A
 * record lists its fields in VisitFields, which is run with a JsonReader to fill them or a
 * JsonWriter to store them; each visit picks the JsonField for the field's type, and containers
 * and nested records call further ones in turn. Read returning false means the value does not fit,
 * and a caller above logs it with Expected(). The context is shared through the whole read, so its
 * field path and failed flag follow the nesting.
 */
#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Math/Color.h"
#include "Engine/Resources/Asset.h"

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace Engine {

using Json = nlohmann::json;

// Only declared here, so asset fields can be read without this header including the loader.
template <class T> std::shared_ptr<T> LoadAssetForField(const std::string& path);

/// Where a read is and what went wrong. The first error is logged with the asset path and the
/// field path ("Setting/CarSetting.json: field 'carList[2].speed': expected a number").
struct JsonReadContext {
    std::string assetPath;
    // One part per open field, outermost first. Lists and maps extend the last part instead of
    // adding one, so "carList[2]" is a single entry.
    std::vector<std::string> fieldPath;
    // Once true, JsonReader skips the remaining fields, so fields visited later keep their values.
    bool failed = false;
    /// Root of the template being instantiated: object references are paths below it.
    SceneObject* templateRoot = nullptr;
    /// Objects outside a cloned subtree, referenced as {"$external": index}.
    const std::vector<Object*>* externals = nullptr;
    bool warnUnknownFields = true;

    std::string FieldPath() const;
    void Fail(const std::string& what);
    void Warn(const std::string& what) const;
};

struct JsonWriteContext {
    /// Root of the subtree being written: references inside it are written as paths.
    const SceneObject* root = nullptr;
    /// When set, references outside the subtree are kept here and written as {"$external": i}.
    std::vector<Object*>* externals = nullptr;
};

// The general form has no body, so visiting a field of an unsupported type stops the build.
// `Enable` is the slot in which specialisations below test a whole family of types.
template <class T, class Enable = void> struct JsonField;

// Visitor that fills fields from one JSON object. It keeps references to the object and the
// context, so both must outlive it.
class JsonReader {
public:
    JsonReader(const Json& object, JsonReadContext& ctx) : m_object(object), m_ctx(ctx) {}

    template <class T> void operator()(const char* name, T& field) {
        if (m_ctx.failed || !m_object.is_object()) return;
        // The name is noted even when the key is absent; an absent key leaves the field at its
        // current value.
        m_seen.insert(name);
        auto it = m_object.find(name);
        if (it == m_object.end()) return;
        m_ctx.fieldPath.emplace_back(name);
        // The error must be logged before the pop, while the path still ends in this field.
        if (!JsonField<T>::Read(*it, field, m_ctx) && !m_ctx.failed)
            m_ctx.Fail(std::string("expected ") + JsonField<T>::Expected());
        m_ctx.fieldPath.pop_back();
    }
    /// Warns once about keys no visited field took (typos in authored data), ignoring `skip`.
    void CheckUnknown(std::initializer_list<const char*> skip = {}) const;
    JsonReadContext& Context() { return m_ctx; }

private:
    const Json& m_object;
    JsonReadContext& m_ctx;
    std::unordered_set<std::string> m_seen;
};

class JsonWriter {
public:
    JsonWriter(Json& object, JsonWriteContext& ctx) : m_object(object), m_ctx(ctx) {}
    template <class T> void operator()(const char* name, T& field) {
        m_object[name] = JsonField<T>::Write(field, m_ctx);
    }

private:
    Json& m_object;
    JsonWriteContext& m_ctx;
};

/// Reads every field of `obj` from `json`; false (already logged) on a wrong field.
template <class T> bool ReadFields(const Json& json, T& obj, JsonReadContext& ctx) {
    JsonReader reader(json, ctx);
    obj.VisitFields(reader);
    // "type" names the record's type rather than one of its fields, so it is not reported. After a
    // failure the set of seen names is incomplete, so the check is skipped.
    if (!ctx.failed && ctx.warnUnknownFields) reader.CheckUnknown({"type"});
    return !ctx.failed;
}
// Takes a non-const record because VisitFields hands out plain references. The writer only reads
// through them, which is what the const_casts further down rely on.
template <class T> Json WriteFields(T& obj, JsonWriteContext& ctx) {
    Json out = Json::object();
    JsonWriter writer(out, ctx);
    obj.VisitFields(writer);
    return out;
}

// ---- field kinds ---------------------------------------------------------------------------

template <> struct JsonField<bool> {
    // Strict: 0, 1 and "true" are refused.
    static bool Read(const Json& j, bool& v, JsonReadContext&) {
        if (!j.is_boolean()) return false;
        v = j.get<bool>();
        return true;
    }
    static Json Write(const bool& v, JsonWriteContext&) { return v; }
    static const char* Expected() { return "true or false"; }
};

template <class T> struct JsonField<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const Json& j, T& v, JsonReadContext&) {
        // A number with a decimal point, even 3.0, is not an integer to the parser and is refused.
        if (j.is_number_integer()) {
            if constexpr (std::is_signed_v<T>) {
                auto x = j.get<int64_t>();
                // The range is tested on the 64-bit value, because the cast could silently change
                // it: 300 for an int8_t is over 127 and is refused.
                if (x < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                    x > static_cast<int64_t>(std::numeric_limits<T>::max()))
                    return false;
                v = static_cast<T>(x);
            } else {
                // The parser stores numbers without a minus sign as unsigned, while values built
                // in code may be signed, so both are taken if not negative. -1 is refused; 255
                // fits a uint8_t and 256 does not.
                if (j.is_number_unsigned() || j.get<int64_t>() >= 0) {
                    auto x = j.get<uint64_t>();
                    if (x > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
                    v = static_cast<T>(x);
                } else {
                    return false;
                }
            }
            return true;
        }
        return false;
    }
    static Json Write(const T& v, JsonWriteContext&) { return v; }
    static const char* Expected() { return "a whole number in range"; }
};

template <class T> struct JsonField<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(const Json& j, T& v, JsonReadContext&) {
        if (!j.is_number()) return false;
        v = j.get<T>();
        return true;
    }
    static Json Write(const T& v, JsonWriteContext&) { return v; }
    static const char* Expected() { return "a number"; }
};

/// Enumerations are stored as their fixed numbers.
template <class T> struct JsonField<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    // Reads through the underlying integer type, so its range check applies: with uint8_t beneath,
    // 300 is refused before the cast.
    static bool Read(const Json& j, T& v, JsonReadContext& ctx) {
        U raw{};
        if (!JsonField<U>::Read(j, raw, ctx)) return false;
        v = static_cast<T>(raw);
        return true;
    }
    static Json Write(const T& v, JsonWriteContext&) { return static_cast<U>(v); }
    static const char* Expected() { return "an enumeration number"; }
};

template <> struct JsonField<std::string> {
    static bool Read(const Json& j, std::string& v, JsonReadContext&) {
        // null counts as an empty string, not as an error.
        if (j.is_null()) {
            v.clear();
            return true;
        }
        if (!j.is_string()) return false;
        v = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v, JsonWriteContext&) { return v; }
    static const char* Expected() { return "a string"; }
};

namespace detail {
// Fills N components from an array or from an object with axis names. An array must have exactly N
// numbers, so [1, 2] is refused for three components, while {"y": 5} changes only y.
template <int N, class V> bool ReadFloats(const Json& j, V& v, const char* const* names) {
    if (j.is_array()) {
        if (j.size() != static_cast<size_t>(N)) return false;
        for (int i = 0; i < N; ++i) {
            if (!j[static_cast<size_t>(i)].is_number()) return false;
            v[i] = j[static_cast<size_t>(i)].template get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        for (int i = 0; i < N; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end()) continue; // a missing axis keeps its value
            if (!it->is_number()) return false;
            v[i] = it->template get<float>();
        }
        return true;
    }
    return false;
}
inline const char* const kAxes[] = {"x", "y", "z", "w"};
} // namespace detail

template <int N> struct JsonField<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool Read(const Json& j, V& v, JsonReadContext&) {
        return detail::ReadFloats<N>(j, v, detail::kAxes);
    }
    static Json Write(const V& v, JsonWriteContext&) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i)
            a.push_back(v[i]);
        return a;
    }
    static const char* Expected() { return "an array of numbers"; }
};

template <> struct JsonField<Color> {
    static bool Read(const Json& j, Color& v, JsonReadContext&) {
        if (j.is_string()) {
            auto parsed = Color::FromHex(j.get<std::string>());
            if (!parsed) return false;
            v = *parsed;
            return true;
        }
        if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            // Alpha starts at 1, so [1, 0, 0] gives the same colour as [1, 0, 0, 1].
            float c[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < j.size(); ++i) {
                if (!j[i].is_number()) return false;
                c[i] = j[i].get<float>();
            }
            v = Color{c[0], c[1], c[2], c[3]};
            return true;
        }
        return false;
    }
    // Stored as four numbers even when it was read from a hex string.
    static Json Write(const Color& v, JsonWriteContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
    static const char* Expected() { return "a colour (\"#RRGGBB[AA]\" or [r, g, b, a])"; }
};

template <class T> struct JsonField<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& v, JsonReadContext& ctx) {
        if (j.is_null()) {
            v.clear();
            return true;
        }
        if (!j.is_array()) return false;
        // Elements are read into a separate list that replaces the field only when all succeed; a
        // failed element leaves the field as it was.
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // By index: nested reads push onto fieldPath and may move its strings.
            const size_t slot = ctx.fieldPath.size() - 1;
            // Length to cut back to after the element: "carList" grows to "carList[2]" for the
            // read and shrinks again.
            const size_t keep = ctx.fieldPath[slot].size();
            // Appended piece by piece: the concatenated form trips a false -Wrestrict in gcc 12.
            ctx.fieldPath[slot].append("[").append(std::to_string(i)).append("]");
            const bool ok = JsonField<T>::Read(j[i], out[i], ctx);
            if (!ok && !ctx.failed) ctx.Fail(std::string("expected ") + JsonField<T>::Expected());
            ctx.fieldPath[slot].resize(keep);
            if (ctx.failed) return true; // already reported at the element
        }
        v = std::move(out);
        return true;
    }
    static Json Write(const std::vector<T>& v, JsonWriteContext& ctx) {
        Json a = Json::array();
        for (auto& item : v)
            a.push_back(JsonField<T>::Write(const_cast<T&>(item), ctx));
        return a;
    }
    static const char* Expected() { return "an array"; }
};

template <class T> struct JsonField<std::map<std::string, T>> {
    static bool Read(const Json& j, std::map<std::string, T>& v, JsonReadContext& ctx) {
        if (!j.is_object()) return false;
        std::map<std::string, T> out;
        for (auto& [key, value] : j.items()) {
            // The key joins the last path part, "prices" becoming "prices.wood", and is cut off
            // again by its length plus one for the dot.
            ctx.fieldPath.back() += "." + key;
            const bool ok = JsonField<T>::Read(value, out[key], ctx);
            if (!ok && !ctx.failed) ctx.Fail(std::string("expected ") + JsonField<T>::Expected());
            ctx.fieldPath.back().resize(ctx.fieldPath.back().size() - key.size() - 1);
            if (ctx.failed) return true;
        }
        v = std::move(out);
        return true;
    }
    static Json Write(const std::map<std::string, T>& v, JsonWriteContext& ctx) {
        Json o = Json::object();
        for (auto& [key, value] : v)
            o[key] = JsonField<T>::Write(const_cast<T&>(value), ctx);
        return o;
    }
    static const char* Expected() { return "an object"; }
};

template <class T> struct JsonField<std::optional<T>> {
    static bool Read(const Json& j, std::optional<T>& v, JsonReadContext& ctx) {
        // null empties the field. JsonReader does not call Read for an absent key, so that keeps
        // the old value.
        if (j.is_null()) {
            v.reset();
            return true;
        }
        // Read into a temporary, so a refused value leaves the field unchanged.
        T inner{};
        if (!JsonField<T>::Read(j, inner, ctx)) return false;
        v = std::move(inner);
        return true;
    }
    static Json Write(const std::optional<T>& v, JsonWriteContext& ctx) {
        return v ? JsonField<T>::Write(const_cast<T&>(*v), ctx) : Json(nullptr);
    }
    static const char* Expected() { return JsonField<T>::Expected(); }
};

/// Nested records: an object whose keys are the record's fields.
template <class T>
    struct JsonField < T,
    std::enable_if_t < std::is_class_v<T>&& requires(T& t, JsonReader& r) {
    t.VisitFields(r);
} >> {static bool Read(const Json& j, T& v, JsonReadContext& ctx){if (!j.is_object()) return false;
// Works on the same context, so its errors carry the full path. It fills `v` field by field,
// without a temporary.
JsonReader reader(j, ctx);
v.VisitFields(reader);
// Nothing is skipped here: a "type" key in a nested record draws a warning unless a field has that
// name.
if (!ctx.failed && ctx.warnUnknownFields) reader.CheckUnknown();
// True even after a failed field, which has already been logged under its own path.
return true;
} // namespace Engine
static Json Write(const T& v, JsonWriteContext& ctx) {
    return WriteFields(const_cast<T&>(v), ctx);
}
static const char* Expected() {
    return "an object";
}
}
;

/// References to other assets are resource paths.
template <class T> struct JsonField<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static bool Read(const Json& j, std::shared_ptr<T>& v, JsonReadContext&) {
        if (j.is_null()) {
            v.reset();
            return true;
        }
        if (!j.is_string()) return false;
        v = LoadAssetForField<T>(j.get<std::string>());
        return true; // a missing asset is logged by the loader and leaves the field empty
    }
    static Json Write(const std::shared_ptr<T>& v, JsonWriteContext&) {
        return v ? Json(v->ResourcePath()) : Json(nullptr);
    }
    static const char* Expected() { return "a resource path"; }
};

namespace detail {
Object* ResolveReference(const Json& j, JsonReadContext& ctx, bool wantComponent,
                         Component* (*pick)(SceneObject*), bool& ok);
Json WriteReference(Object* target, JsonWriteContext& ctx);
} // namespace detail

/// References inside a template are paths from the template's root ("Body/ShootPos0").
template <class T> struct JsonField<Ref<T>> {
    static bool Read(const Json& j, Ref<T>& v, JsonReadContext& ctx) {
        bool ok = true;
        // A path names a scene object. For a component type, `pick` then fetches the component
        // from it; the plain function pointer lets ResolveReference stay outside the templates.
        constexpr bool isComponent = std::is_base_of_v<Component, T>;
        Component* (*pick)(SceneObject*) = nullptr;
        if constexpr (isComponent) pick = [](SceneObject* o) -> Component* { return o->GetComponent<T>(); };
        Object* target = detail::ResolveReference(j, ctx, isComponent, pick, ok);
        if (!ok) return false;
        // A target of another type, possible with an external index, turns into an empty
        // reference.
        v = Ref<T>(dynamic_cast<T*>(target));
        return true;
    }
    static Json Write(const Ref<T>& v, JsonWriteContext& ctx) { return detail::WriteReference(v.Get(), ctx); }
    static const char* Expected() { return "a path inside the template"; }
};

} // namespace Engine
