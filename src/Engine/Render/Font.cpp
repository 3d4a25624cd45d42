/*
 * Resolves a font asset to a backend face id on demand and keeps the id until the backend is
 * replaced. A file name wins over a family name, and whatever fails to open ends at the backend's
 * default face.
 */
#include "Engine/Render/Font.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/FontLibrary.h"
#include "Engine/Resources/Resources.h"

namespace Engine {

int Font::Face() const {
    FontLibrary& lib = FontLibrary::Shared();
    if (m_resolvedFor == lib.BackendGeneration()) return m_face;
    // Noted before the lookup, so a font that fails is logged once per backend and not on every
    // call.
    m_resolvedFor = lib.BackendGeneration();
    m_face = -1;
    FontBackend* backend = lib.Backend();
    if (!backend) return m_face;
    if (!file.empty()) {
        auto located = Resources::Locate(file, {""});
        m_face = located ? backend->OpenFile(*located) : -1;
        if (m_face < 0)
            Log::Error("font file not found: " + file + " (" + ResourcePath() + "): using the default font");
    } else if (!family.empty()) {
        m_face = backend->OpenFamily(family);
        if (m_face < 0)
            Log::Error("font family not found: " + family + " (" + ResourcePath() +
                       "): using the default font");
    }
    if (m_face < 0) m_face = backend->DefaultFace();
    return m_face;
}

const std::shared_ptr<Font>& Font::Default() {
    static const std::shared_ptr<Font> font = [] {
        auto f = std::make_shared<Font>();
        f->SetResourcePath("(default font)");
        return f;
    }();
    return font;
}

// An empty path means no font was asked for and gives null without a log; only a named font that
// fails to load is replaced by the default.
std::shared_ptr<Font> Font::Load(const std::string& path) {
    if (path.empty()) return nullptr;
    if (auto f = Resources::Load<Font>(path)) return f;
    Log::Error("font not found: " + path + ": using the default font");
    return Default();
}

template <> std::shared_ptr<Font> LoadAssetForField<Font>(const std::string& path) {
    return Font::Load(path);
}

} // namespace Engine
