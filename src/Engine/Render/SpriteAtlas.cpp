/*
 * Packs small pictures into shared square pages, filling each from the top in left-to-right
 * shelves. One page is open at a time, held in process-wide state with no lock, so calls must not
 * overlap across threads. When a cell does not fit, a new page takes over and the old one lives on
 * through the pointers already returned.
 */
#include "Engine/Render/SpriteAtlas.h"

#include <algorithm>
#include <cstring>

namespace Engine {
namespace {

struct Packer {
    std::shared_ptr<Texture> page;
    int shelfX = 0, shelfY = 0, shelfH = 0;

    // Cells 400 wide start at x 0 and 400; a third would end at 1200, past 1024, so it opens a new
    // shelf below the tallest cell of this one.
    bool Fit(int w, int h, int& x, int& y) {
        if (shelfX + w > SpriteAtlas::kPageSize) {
            shelfY += shelfH;
            shelfX = 0;
            shelfH = 0;
        }
        if (shelfY + h > SpriteAtlas::kPageSize) return false;
        x = shelfX, y = shelfY;
        shelfX += w;
        shelfH = std::max(shelfH, h);
        return true;
    }
};

Packer& Current() {
    // Never destroyed: sprites held by other statics may outlive it at exit.
    static auto* packer = new Packer();
    return *packer;
}

} // namespace

std::shared_ptr<Texture> SpriteAtlas::Place(const Texture& picture, RectI& rect) {
    const int w = picture.Width(), h = picture.Height();
    const int cellW = w + 2 * kGutter, cellH = h + 2 * kGutter;
    // A cell may take at most half a page side, 512, so pictures stop at 508 pixels. This also
    // guarantees that the second Fit, on an empty page, succeeds.
    if (w <= 0 || h <= 0 || cellW > kPageSize / 2 || cellH > kPageSize / 2) return nullptr;
    Packer& p = Current();
    int x = 0, y = 0;
    if (!p.page || !p.Fit(cellW, cellH, x, y)) {
        p = Packer{std::make_shared<Texture>(kPageSize, kPageSize)};
        p.Fit(cellW, cellH, x, y);
    }
    uint8_t* dst = p.page->Data();
    const uint8_t* src = picture.Data();
    const size_t pitch = static_cast<size_t>(kPageSize) * 4;
    // The picture, then its edge one pixel out on every side (corners included).
    for (int row = -1; row <= h; ++row) {
        const int sy = std::clamp(row, 0, h - 1);
        uint8_t* out =
            dst + (static_cast<size_t>(y + kGutter + row)) * pitch + static_cast<size_t>(x + kGutter) * 4;
        const uint8_t* in = src + static_cast<size_t>(sy) * w * 4;
        std::memcpy(out, in, static_cast<size_t>(w) * 4);
        std::memcpy(out - 4, in, 4);
        std::memcpy(out + static_cast<size_t>(w) * 4, in + static_cast<size_t>(w - 1) * 4, 4);
    }
    p.page->MarkChanged();
    rect = RectI{x + kGutter, y + kGutter, w, h};
    return p.page;
}

} // namespace Engine
