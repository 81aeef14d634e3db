#pragma once
// What the engine asks of a backend: somewhere to draw, somewhere to play sound.
// The engine computes every vertex itself; a backend only rasterises triangles and text.

#include "engine/Audio.hpp"
#include "engine/Math.hpp"
#include "engine/Sprite.hpp"
#include "engine/TextFit.hpp"

#include <optional>
#include <span>
#include <string_view>

namespace engine {

// Screen space: pixels, origin at the top-left corner, y grows downwards.
struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv; // 0..1 across the sprite's bitmap, v = 0 at its top row
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    float sizePx = 24;
    Color color = Color::White();
    HAlign halign = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool bold = false;
    // Outline drawn around the glyphs; width 0 = none.
    float outlinePx = 0;
    Color outlineColor = Color::Black();
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual void BeginFrame(Color clear) = 0;
    // Triangles, three indices each. sprite may be null: solid colour from the vertices.
    virtual void DrawGeometry(const Sprite* sprite, std::span<const Vertex> vertices,
                              std::span<const int> indices) = 0;
    // One line (or several, split at '\n') inside box, aligned by style.
    virtual void DrawText(std::string_view text, const Rect& box, const TextStyle& style) = 0;
    // The width of the widest line and the height of the block that DrawText lays out for
    // `text` in `style`, outline not included. A device without fonts gives an estimate.
    virtual Vec2 MeasureText(std::string_view text, const TextStyle& style) {
        return EstimateTextSize(text, style.sizePx);
    }
    // Limit drawing to a rectangle until reset with nullopt.
    virtual void SetClip(std::optional<Rect> box) = 0;
    virtual void EndFrame() = 0;

    // An optional layer: a picture the size of the screen that keeps what was drawn into it.
    // BeginLayer clears it and sends the draws that follow into it until EndLayer; it returns
    // false (and nothing changes) when the device keeps no layer. DrawLayer copies the layer
    // over the whole frame, opaque; call it right after BeginFrame.
    virtual bool BeginLayer(Color /*clear*/) { return false; }
    virtual void EndLayer() {}
    virtual void DrawLayer() {}

    // Whether the target still holds the last frame's pixels when the next frame begins, so
    // that a frame can be drawn again in part.
    virtual bool KeepsFrame() const { return false; }
    // BeginFrame for part of the screen: clears region and limits drawing to it (SetClip keeps
    // within it too, until EndFrame); outside it the last frame stays as it was. It may come
    // again before EndFrame, for another part of the same frame (which then presents once).
    virtual void BeginRegion(Color clear, const Rect& /*region*/) { BeginFrame(clear); }
    // The whole pixels these triangles touch when drawn, where the device knows them exactly
    // (a picture copied to a rectangle of whole pixels); nullopt when it cannot tell.
    virtual std::optional<Rect> PixelsTouched(const Sprite* /*sprite*/,
                                              std::span<const Vertex> /*vertices*/,
                                              std::span<const int> /*indices*/) {
        return std::nullopt;
    }
    // The same for a text as DrawText would lay it out, where the device knows its fonts.
    virtual std::optional<Rect> TextTouched(std::string_view /*text*/, const Rect& /*box*/,
                                            const TextStyle& /*style*/) {
        return std::nullopt;
    }
};

// One playing voice per id; ids are never reused within a run.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Returns a voice id, or -1 when the sound could not be started.
    virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    // Seconds into the voice's clip (within the current pass of a loop); 0 when it is not
    // playing. A muted voice keeps advancing.
    virtual double Position(int voice) const = 0;
    // The app went to (true) or came back from (false) the background: every voice holds
    // where it is until then, as the game itself does.
    virtual void SetPaused(bool /*paused*/) {}
};

} // namespace engine
