#pragma once
#include "Engine/Render/FontBackend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;
typedef struct _FcConfig FcConfig;

namespace Engine::Sdl {

/// Fonts through SDL2_ttf, found by family through fontconfig. The default face is
/// "WenQuanYi Micro Hei" (fonts-wqy-microhei: Latin and Chinese), else whatever fontconfig
/// offers for Chinese sans-serif text. Fonts are read from the system, never copied.
class TtfFontBackend : public FontBackend {
public:
    TtfFontBackend();
    ~TtfFontBackend() override;

    int OpenFamily(const std::string& family) override;
    int OpenFile(const std::filesystem::path& file) override;
    int DefaultFace() override;
    FontMetrics Metrics(int face, int pixelSize) override;
    bool HasGlyph(int face, char32_t codepoint) override;
    bool RenderGlyph(int face, int pixelSize, char32_t codepoint, GlyphBitmap& out) override;

private:
    struct Face {
        std::string file;
        int index = 0;
        std::map<int, TTF_Font*> sizes;
    };
    TTF_Font* At(int face, int pixelSize);
    int AddFace(const std::string& file, int index);
    /// The file and face index fontconfig matches for a pattern; false when nothing matches.
    bool Match(const std::string& pattern, std::string& file, int& index, std::string* family);

    bool m_ready = false;
    FcConfig* m_config = nullptr;
    std::vector<Face> m_faces;
    int m_default = -2; ///< -2: not looked up yet
};

} // namespace Engine::Sdl
