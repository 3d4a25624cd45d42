#pragma once
#include "Engine/Resources/Asset.h"
#include "Engine/Resources/JsonFields.h"

#include <memory>
#include <string>

namespace Engine {

/// A typeface for text labels: {"type": "Font", "family": "WenQuanYi Micro Hei"} finds a system
/// font by family; {"type": "Font", "file": "Font/My.ttf"} reads a font file under assets/.
/// A font that cannot be found is logged with its path and falls back to the default face.
class Font : public Asset {
public:
    std::string family;
    std::string file;

    /// The backend face, resolved on first use; the default face when not found.
    int Face() const;
    /// The default face (fonts-wqy-microhei through fontconfig in the SDL backend).
    static const std::shared_ptr<Font>& Default();
    /// By resource path; a missing font is logged and gives Default().
    static std::shared_ptr<Font> Load(const std::string& path);

    template <class V> void VisitFields(V& v) {
        v("family", family);
        v("file", file);
    }

private:
    mutable int m_face = -1;
    mutable uint32_t m_resolvedFor = 0;
};

template <> std::shared_ptr<Font> LoadAssetForField<Font>(const std::string& path);

} // namespace Engine
