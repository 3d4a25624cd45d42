/*
 * Turns family names or font files into face numbers and renders single glyphs from them as
 * cropped alpha bitmaps. A family goes through fontconfig to a file and index, which become an
 * entry in m_faces; a face number is the position in that list, so entries must not be removed or
 * reordered while numbers are in use. Metrics, glyph checks and rendering go through At, which
 * opens a font per pixel size on first use and keeps it until destruction.
 */
#include "Engine/Backend/Sdl/TtfFontBackend.h"

#include "Engine/Backend/Sdl/SdlLibraries.h"
#include "Engine/Core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <cctype>
#include <fontconfig/fontconfig.h>

namespace Engine::Sdl {
namespace {
constexpr const char* kDefaultFamily = "WenQuanYi Micro Hei";

// The cast to unsigned char matters: tolower is undefined for negative values, which UTF-8 bytes
// become where char is signed.
std::string Lower(std::string s) {
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

TtfFontBackend::TtfFontBackend() {
    m_ready = SdlLibraries::AcquireTtf();
    m_config = FcInitLoadConfigAndFonts();
}

// Fonts are closed before the SDL_ttf hold is released, because TTF_CloseFont needs the library
// still initialised.
TtfFontBackend::~TtfFontBackend() {
    for (auto& f : m_faces)
        for (auto& [size, font] : f.sizes)
            TTF_CloseFont(font);
    m_faces.clear();
    if (m_config) FcConfigDestroy(m_config);
    if (m_ready) SdlLibraries::ReleaseTtf();
}

bool TtfFontBackend::Match(const std::string& pattern, std::string& file, int& index, std::string* family) {
    if (!m_config) return false;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return false;
    // FcFontMatch expects both substitutions to have been applied to the pattern, first the
    // configuration's rules and then the defaults.
    FcConfigSubstitute(m_config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* found = FcFontMatch(m_config, pat, &result);
    FcPatternDestroy(pat);
    if (!found) return false;
    FcChar8* path = nullptr;
    int idx = 0;
    bool ok = FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch && path;
    if (ok) {
        // The path belongs to the found pattern, so it is copied before that pattern is destroyed.
        file = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(found, FC_INDEX, 0, &idx) != FcResultMatch) idx = 0;
        index = idx;
        if (family) {
            family->clear();
            // Every name the family goes by, lower case, separated by '\n'.
            FcChar8* name = nullptr;
            for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i)
                *family += Lower(reinterpret_cast<const char*>(name)) + "\n";
        }
    }
    FcPatternDestroy(found);
    return ok;
}

// Returns the existing number when the same file and index were added before, so two families
// resolving to one file share a face and its open sizes. Returns -1 if the file cannot be opened.
int TtfFontBackend::AddFace(const std::string& file, int index) {
    for (size_t i = 0; i < m_faces.size(); ++i)
        if (m_faces[i].file == file && m_faces[i].index == index) return static_cast<int>(i);
    // Check that the file opens at all before handing out a face.
    TTF_Font* probe = TTF_OpenFontIndex(file.c_str(), 16, index);
    if (!probe) return -1;
    Face f;
    f.file = file;
    f.index = index;
    // The probe is kept as the size 16 font, which HasGlyph later uses without opening another.
    f.sizes[16] = probe;
    m_faces.push_back(std::move(f));
    return static_cast<int>(m_faces.size() - 1);
}

int TtfFontBackend::OpenFamily(const std::string& family) {
    if (!m_ready || family.empty()) return -1;
    std::string file, names;
    int index = 0;
    // fontconfig always offers something; only a face of the asked family counts.
    if (!Match(family, file, index, &names)) return -1;
    // The newline makes the end of the name count: asking for "Noto Sans" is not satisfied by a
    // lone "noto sans cjk sc".
    if (names.find(Lower(family) + "\n") == std::string::npos) return -1;
    return AddFace(file, index);
}

int TtfFontBackend::OpenFile(const std::filesystem::path& file) {
    if (!m_ready) return -1;
    return AddFace(file.string(), 0);
}

int TtfFontBackend::DefaultFace() {
    // A failed lookup is stored as -1, which differs from -2, so fontconfig is searched and the
    // error logged only once.
    if (m_default != -2) return m_default;
    m_default = OpenFamily(kDefaultFamily);
    if (m_default < 0) {
        std::string file;
        int index = 0;
        // Match is called directly here, without OpenFamily's check of the name, so whatever
        // family fontconfig substitutes is accepted.
        if (Match("sans-serif:lang=zh-cn", file, index, nullptr)) m_default = AddFace(file, index);
        if (m_default >= 0)
            Log::Warning(std::string(kDefaultFamily) + " not found; using " + file);
        else
            Log::Error("no font found through fontconfig: text will not be drawn");
    }
    return m_default;
}

TTF_Font* TtfFontBackend::At(int face, int pixelSize) {
    if (face < 0 || face >= static_cast<int>(m_faces.size())) return nullptr;
    Face& f = m_faces[static_cast<size_t>(face)];
    auto it = f.sizes.find(pixelSize);
    if (it != f.sizes.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(f.file.c_str(), pixelSize, f.index);
    // Only successful opens are stored; a size that failed is tried again on the next call.
    if (font) f.sizes[pixelSize] = font;
    return font;
}

FontMetrics TtfFontBackend::Metrics(int face, int pixelSize) {
    TTF_Font* f = At(face, pixelSize);
    // Without a font, layout still gets plausible numbers: size 20 gives ascent 16, descent 4 and
    // line height 24.
    if (!f) return {pixelSize * 0.8f, pixelSize * 0.2f, pixelSize * 1.2f};
    // SDL_ttf reports the descent as negative below the baseline; it is negated to match the
    // positive fallback above.
    return {static_cast<float>(TTF_FontAscent(f)), static_cast<float>(-TTF_FontDescent(f)),
            static_cast<float>(TTF_FontLineSkip(f))};
}

bool TtfFontBackend::HasGlyph(int face, char32_t codepoint) {
    TTF_Font* f = At(face, 16);
    return f && TTF_GlyphIsProvided32(f, codepoint) != 0;
}

bool TtfFontBackend::RenderGlyph(int face, int pixelSize, char32_t codepoint, GlyphBitmap& out) {
    TTF_Font* f = At(face, pixelSize);
    if (!f) return false;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(f, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
    out.advance = static_cast<float>(advance);
    // The bitmap starts out empty and the advance is already set, so the early returns of true
    // below describe a glyph that moves the pen but draws nothing.
    out.width = out.height = 0;
    out.alpha.clear();
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, codepoint, SDL_Color{255, 255, 255, 255});
    if (!s) return true; // a blank (a space)
    // RGBA32 fixes the byte order in memory on any endianness, so alpha is the fourth byte of each
    // pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return true;
    // The rendered cell puts the baseline at the font's ascent and the pen at -min(minx, 0);
    // keep only the inked part of it.
    const uint8_t* px = static_cast<const uint8_t*>(rgba->pixels);
    // The box starts inside out, so a cell with no ink fails the test after the scan and keeps its
    // zero size.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (px[y * rgba->pitch + x * 4 + 3]) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 >= x0 && y1 >= y0) {
        out.width = x1 - x0 + 1;
        out.height = y1 - y0 + 1;
        // With minx -2 and ink from column 0 the offset is -2; with minx 3 and ink from column 3
        // it is 3.
        out.offsetX = std::min(minx, 0) + x0;
        // Distance from the baseline up to the top inked row: ascent 15 with ink from row 4 gives
        // 11.
        out.offsetY = TTF_FontAscent(f) - y0;
        out.alpha.resize(static_cast<size_t>(out.width) * out.height);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.alpha[static_cast<size_t>(y) * out.width + x] =
                    px[(y0 + y) * rgba->pitch + (x0 + x) * 4 + 3];
    }
    SDL_FreeSurface(rgba);
    return true;
}

} // namespace Engine::Sdl
