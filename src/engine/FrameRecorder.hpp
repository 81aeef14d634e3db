#pragma once
// A render device in front of the real one: it keeps what a frame draws, and at the end of the
// frame hands it on only when it differs from the frame already on screen. A still screen then
// costs no drawing and no present, with the game's frames (and so its timing) left as they are.
//
// The comparison is of everything the device would have been told: the clear colour, every
// vertex, colour and texture coordinate, every sprite, every text with its box and style, and
// every clip, in order. Whatever changes on screen changes one of them, so nothing can go stale;
// only a change outside the frame (a window uncovered, resized or restored) needs Invalidate().
//
// When the target keeps a layer (RenderDevice::BeginLayer), the longest run of first commands
// that stayed the same from one frame to the next is drawn once into it and copied afterwards:
// the backdrop, the cells and the frame under moving jewels cost one opaque copy. When the
// target keeps its pixels between frames (RenderDevice::KeepsFrame), a small change is drawn
// again only where it is: the old and new places of the commands that changed, each group of
// nearby changes in a rectangle of its own, so that changes far apart (a clock at the top, a
// character at the bottom) do not redraw everything between them.

#include "engine/Platform.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FrameRecorder final : public RenderDevice {
public:
    // The target may be null (nothing is drawn) and must outlive its use here.
    explicit FrameRecorder(RenderDevice* target = nullptr);
    void SetTarget(RenderDevice* target);

    // The next frame is drawn even if it matches the last one.
    void Invalidate();
    // Whether the last EndFrame drew (and presented) the frame.
    bool LastFrameDrawn() const { return lastDrawn_; }
    int64_t FramesDrawn() const { return framesDrawn_; }
    int64_t FramesSkipped() const { return framesSkipped_; }
    // Commands (draws and clips) at the start of the frame that come from the cached layer.
    size_t LayerCommands() const { return layerValid_ ? layer_.commands.size() : 0; }

    void BeginFrame(Color clear) override;
    void DrawGeometry(const Sprite* sprite, std::span<const Vertex> vertices,
                      std::span<const int> indices) override;
    void DrawText(std::string_view text, const Rect& box, const TextStyle& style) override;
    // Asks the target, which holds the fonts.
    Vec2 MeasureText(std::string_view text, const TextStyle& style) override;
    void SetClip(std::optional<Rect> box) override;
    void EndFrame() override;

private:
    enum class Kind : uint8_t { Geometry, Text, Clip };
    struct Command {
        Kind kind = Kind::Geometry;
        // Geometry: the sprite as drawn this frame (valid until EndFrame) and its picture's id.
        const Sprite* sprite = nullptr;
        uint64_t spriteId = 0;
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        // Text.
        std::string text;
        Rect box;
        TextStyle style;
        // Clip.
        std::optional<Rect> clip;
        // Geometry and text: the whole pixels it touched, when the target told.
        Rect touched;
        bool touchedKnown = false;
    };
    struct Frame {
        Color clear;
        std::vector<Command> commands;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        void Clear();
    };

    // Whether command i of a equals command j of b, vertices and indices included.
    static bool Same(const Frame& a, size_t i, const Frame& b, size_t j);
    // How many first commands of a and b are the same (the clear colour must match too).
    static size_t CommonPrefix(const Frame& a, const Frame& b);
    // Copies the first count commands of from into to, with their vertices and indices.
    static void CopyPrefix(const Frame& from, size_t count, Frame& to);
    // The screen areas where frames a and b differ, into regions: whole pixels, never
    // overlapping, near ones joined. False when it cannot be told (a clip changed) and the whole
    // frame must be drawn.
    // b is the current frame: its commands learn the pixels the target says they touch.
    bool ChangedRegions(Frame& a, Frame& b, std::vector<Rect>& regions);
    void Replay(const Frame& frame, size_t from, size_t to);
    // The number of first commands of the current frame the layer holds, baked anew when it no
    // longer matches and enough of the frame stayed the same; 0 without a layer.
    size_t PrepareLayer();
    void DrawChanged();
    // The screen boxes of the current frame's commands from `from` on, into boxes_.
    void MeasureBoxes(size_t from);
    // Draws the current frame again inside each of regions_ only, over the layer when it holds
    // the first `from` commands, and presents once.
    void DrawRegions(size_t from);

    RenderDevice* target_;
    Frame current_;
    Frame shown_; // the frame on screen
    bool shownValid_ = false;
    // The first commands of a frame, as drawn into the target's layer, and the clip after them.
    Frame layer_;
    bool layerValid_ = false;
    std::optional<Rect> layerClip_;
    std::optional<Rect> clip_;  // the clip in force while recording
    std::vector<Rect> regions_; // what DrawRegions draws
    std::vector<Rect> boxes_;   // the current frame's commands' screen boxes (texts: none)
    bool lastDrawn_ = false;
    int64_t framesDrawn_ = 0;
    int64_t framesSkipped_ = 0;
};

} // namespace engine
