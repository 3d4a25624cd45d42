#pragma once
#include "Engine/Render/Sprite.h"
#include "Engine/Resources/Asset.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// A text sent to the object's receivers when a clip reaches a frame.
struct AnimationFrameEvent {
    int frame = 0;
    std::string name;

    template <class V> void VisitFields(V& v) {
        v("frame", frame);
        v("name", name);
    }
};

/// A clip of sprites shown one after another. Frames are sprite paths, or the cells of a sheet
/// (`sheet` cut into `columns` × `rows`, the first `count` cells, row by row; count 0 takes all).
struct FrameClip {
    std::string name;
    std::vector<std::shared_ptr<Sprite>> frames;
    std::string sheet;
    int columns = 0;
    int rows = 0;
    int count = 0;
    float fps = 12.0f;
    bool loop = true;
    /// The clip that follows when this one ends without looping; "" holds the last frame.
    std::string next;
    std::vector<AnimationFrameEvent> events;

    template <class V> void VisitFields(V& v) {
        v("name", name);
        v("frames", frames);
        v("sheet", sheet);
        v("columns", columns);
        v("rows", rows);
        v("count", count);
        v("fps", fps);
        v("loop", loop);
        v("next", next);
        v("events", events);
    }
};

/// Setting `trigger` while in `from` ("" or "*": any clip) switches to `to`.
struct AnimatorTransition {
    std::string from;
    std::string trigger;
    std::string to;

    template <class V> void VisitFields(V& v) {
        v("from", from);
        v("trigger", trigger);
        v("to", to);
    }
};

/// The clips of an animated object and how triggers move between them:
///   {"type": "AnimatorController", "defaultClip": "Idle",
///    "clips": [{"name": "Idle", "frames": ["Sprite/A0", "Sprite/A1"], "fps": 8},
///              {"name": "Shoot", "sheet": "Sprite/Fire", "columns": 4, "rows": 1, "loop": false,
///               "next": "Idle", "events": [{"frame": 2, "name": "Shoot"}]}],
///    "transitions": [{"from": "*", "trigger": "Fire", "to": "Shoot"}]}
class AnimatorController : public Asset {
public:
    std::string defaultClip;
    std::vector<FrameClip> clips;
    std::vector<AnimatorTransition> transitions;

    /// Index of a clip by name, or -1.
    int IndexOf(const std::string& name) const;
    /// Cuts sheets into frames (once); a missing sheet is logged and drawn as the placeholder.
    void ResolveFrames();

    template <class V> void VisitFields(V& v) {
        v("defaultClip", defaultClip);
        v("clips", clips);
        v("transitions", transitions);
    }

private:
    bool m_resolved = false;
};

} // namespace Engine
