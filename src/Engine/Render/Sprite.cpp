/*
 * Builds sprites, each a pixel rectangle of a texture with a pivot, scale and border, and loads
 * them from asset files. Sprite::Load answers from its cache or asks Resources, and falls back to
 * a shared placeholder when nothing is found. LoadSpriteFile makes the sprite from either a JSON
 * vector drawing or an image with an optional settings file beside it. Texture and rectangle are
 * built lazily: their getters run Build() on first use.
 */
#include "Engine/Render/Sprite.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/ImageDecoder.h"
#include "Engine/Render/VectorSprite.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TypeRegistry.h"

#include <algorithm>
#include <unordered_map>

namespace Engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, RectI rect, glm::vec2 pivot,
                                       float pixelsPerUnit, glm::vec4 border) {
    auto s = std::make_shared<Sprite>();
    s->m_texture = std::move(texture);
    s->m_rect = rect;
    s->m_pivot = pivot;
    // Size() divides by this, so zero or negative values become 100.
    s->m_pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    s->m_border = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    // The size must be read before the texture is moved away on the next line; a null texture
    // gives an empty rectangle.
    RectI rect{0, 0, texture ? texture->Width() : 0, texture ? texture->Height() : 0};
    return Create(std::move(texture), rect, {0.5f, 0.5f}, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Cell(const Sprite& sheet, int columns, int rows, int index) {
    if (columns <= 0 || rows <= 0 || index < 0 || index >= columns * rows) return nullptr;
    const RectI r = sheet.Rect();
    // Whole-pixel division: a sheet 130 wide in 4 columns gives cells of 32, and the last 2 pixels
    // belong to no cell.
    const int w = r.w / columns, h = r.h / rows;
    // Cells are numbered row by row from 0: with 4 columns, index 6 is column 2, row 1. The
    // sheet's own offset is added, so a sheet may itself be part of a larger texture.
    RectI cell{r.x + (index % columns) * w, r.y + (index / columns) * h, w, h};
    auto s = Create(sheet.GetTexture(), cell, sheet.Pivot(), sheet.PixelsPerUnit());
    s->SetResourcePath(sheet.ResourcePath() + "#" + std::to_string(index));
    return s;
}

const std::shared_ptr<Sprite>& Sprite::Placeholder() {
    static const std::shared_ptr<Sprite> placeholder = [] {
        auto tex = std::make_shared<Texture>(32, 32, Rgba8{255, 0, 255, 255});
        // 32 pixels at 32 per unit make the magenta square exactly one unit wide.
        auto s = Create(tex, RectI{0, 0, 32, 32}, {0.5f, 0.5f}, 32.0f);
        s->m_placeholder = true;
        s->SetResourcePath("(placeholder)");
        return s;
    }();
    return placeholder;
}

// An empty path gives null, while a path that cannot be loaded gives the placeholder, so callers
// can tell "no sprite" from "missing sprite".
std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
    if (path.empty()) return nullptr;
    // One sprite per file, shared by every object that shows it: a vector drawing is rasterised
    // once, not for each new instance of a template. Broken and missing ones are not kept, so
    // they are logged each time. Another assets folder starts afresh.
    static std::unordered_map<std::string, std::shared_ptr<Sprite>> cache;
    static std::filesystem::path cachedRoot;
    if (Resources::Root() != cachedRoot) {
        cache.clear();
        cachedRoot = Resources::Root();
    }
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    if (auto s = Resources::Load<Sprite>(path)) {
        if (!s->IsPlaceholder()) cache.emplace(path, s);
        return s;
    }
    Log::Error("sprite not found: " + path);
    return Placeholder();
}

void Sprite::EnsureBuilt() const {
    if (m_built) return;
    // Set before Build() runs, so a getter called from inside it returns at once instead of
    // recursing.
    m_built = true;
    const_cast<Sprite*>(this)->Build();
}

const std::shared_ptr<Texture>& Sprite::GetTexture() const {
    EnsureBuilt();
    return m_texture;
}
RectI Sprite::Rect() const {
    EnsureBuilt();
    return m_rect;
}
glm::vec2 Sprite::Pivot() const {
    return m_pivot;
}
float Sprite::PixelsPerUnit() const {
    return m_pixelsPerUnit;
}
glm::vec4 Sprite::Border() const {
    return m_border;
}
glm::vec2 Sprite::Size() const {
    // Reads the rectangle directly, so asking for the size does not start a build; 64 pixels at 32
    // per unit is 2 units.
    return glm::vec2(m_rect.w, m_rect.h) / m_pixelsPerUnit;
}

namespace {
struct SpriteImport {
    float pixelsPerUnit = 100.0f;
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec4 border{0.0f};
    template <class V> void VisitFields(V& v) {
        v("pixelsPerUnit", pixelsPerUnit);
        v("pivot", pivot);
        v("border", border);
    }
};
} // namespace

std::shared_ptr<Sprite> LoadSpriteFile(const std::filesystem::path& file, const std::string& resPath) {
    if (file.extension() == ".json") {
        auto json = Resources::ReadJsonFile(file, resPath);
        if (!json) return nullptr;
        auto asset = Resources::RecordFromJson(*json, resPath, TypeRegistry::Find<VectorSprite>());
        auto vector = std::dynamic_pointer_cast<VectorSprite>(asset);
        if (!vector) {
            // Logs only when a record was read but is of another type; a null record just returns
            // null.
            if (asset) Log::Error(resPath + ": not a vector sprite");
            return nullptr;
        }
        vector->Prepare(); // a broken drawing logs and becomes the placeholder; painted when first drawn
        return vector;
    }
    std::string error;
    auto texture = ImageDecoder::Decode(file, error);
    if (!texture) {
        Log::Error("cannot read image " + resPath + " (" + file.string() + "): " + error);
        return nullptr;
    }
    SpriteImport import;
    std::filesystem::path side = file;
    // "hero.png" looks for "hero.sprite.json" in the same folder.
    side.replace_extension(".sprite.json");
    std::error_code ec;
    // With the error code passed, a failed file check does not throw; it counts as no settings
    // file and the SpriteImport defaults stand.
    if (std::filesystem::is_regular_file(side, ec))
        if (auto json = Resources::ReadJsonFile(side, resPath)) {
            JsonReadContext ctx;
            ctx.assetPath = resPath + ".sprite.json";
            ReadFields(*json, import, ctx);
        }
    // Taken before the texture is moved into the sprite.
    RectI rect{0, 0, texture->Width(), texture->Height()};
    auto sprite = Sprite::Create(std::move(texture), rect, import.pivot, import.pixelsPerUnit, import.border);
    sprite->SetResourcePath(resPath);
    return sprite;
}

template <> std::shared_ptr<Sprite> LoadAssetForField<Sprite>(const std::string& path) {
    // Goes through the cache, so asset fields naming the same path share one sprite, and a missing
    // one shows the placeholder.
    return Sprite::Load(path);
}

} // namespace Engine
