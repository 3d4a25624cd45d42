/*
 * Looks clips up by name and turns sprite sheets into frame lists before playback.
 */
#include "Engine/Animation/AnimatorController.h"

#include "Engine/Core/Log.h"

namespace Engine {

int AnimatorController::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

void AnimatorController::ResolveFrames() {
    if (m_resolved) return;
    // Set before the work, so sheets are cut at most once per controller.
    m_resolved = true;
    for (FrameClip& clip : clips) {
        // Frames listed explicitly win over a sheet.
        if (clip.sheet.empty() || !clip.frames.empty()) continue;
        auto sheet = Sprite::Load(clip.sheet);
        if (!sheet) continue;
        const int columns = std::max(clip.columns, 1), rows = std::max(clip.rows, 1);
        if (sheet->IsPlaceholder()) {
            clip.frames.push_back(sheet);
            continue;
        }
        // For a 4 by 2 sheet, count 6 takes 6 cells, while 0 and 12 both give 8.
        const int cells = clip.count > 0 ? std::min(clip.count, columns * rows) : columns * rows;
        for (int i = 0; i < cells; ++i)
            if (auto cell = Sprite::Cell(*sheet, columns, rows, i)) clip.frames.push_back(cell);
    }
    for (const AnimatorTransition& t : transitions)
        if (IndexOf(t.to) < 0)
            Log::Warning(ResourcePath() + ": transition on '" + t.trigger + "' to unknown clip '" + t.to +
                         "'");
}

} // namespace Engine
