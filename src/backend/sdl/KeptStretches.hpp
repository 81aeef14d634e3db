#pragma once
// Scaled copies of pictures kept from one frame to the next. SDL's software renderer scales a
// picture with filtering into a scratch surface the size of its destination on every copy, and
// only then blends it: a backdrop or a path tile that scrolls is scaled anew each frame, three
// times over where it reaches past the screen's sides. What the scaling gives depends only on
// the picture, the texels copied and the destination's size, never on where the copy lands, so
// the scaled pixels are kept here (only the columns that fall on the screen, in the picture's own
// format as SDL's scratch surface has it) and each later copy of the same size is a plain 1:1
// copy, blended exactly as SDL blends its scratch surface: the very pixels SDL's copy gives. An
// opaque picture copied untinted and unblended is kept in the format of the pixels it lands on,
// as SDL's copy would convert it: its later copies are then plain row copies.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace backend {

class KeptStretches {
public:
    // At most this many bytes of scaled pixels are kept; past it those drawn longest ago go.
    static constexpr size_t DEFAULT_BUDGET_BYTES = size_t(4) << 20;

    // One kept scaling: the picture's texels `source` scaled to destination width x height, of
    // which columns firstColumn .. firstColumn + texture's width are kept.
    struct Stretch {
        SDL_Texture* texture = nullptr;
        int firstColumn = 0;
        int width = 0;
        int height = 0;
        // For a blended scaling, the parts of the texture worth drawing, when they were read:
        // a pixel of alpha 0 blends to what was there and is left out, and one of full alpha
        // blends to itself and is copied without blending (opaque). Empty with split false: draw
        // the texture whole.
        struct Part {
            SDL_Rect rect{};
            bool opaque = false;
        };
        std::vector<Part> parts;
        bool split = false;
    };

    KeptStretches() = default;
    ~KeptStretches();
    KeptStretches(const KeptStretches&) = delete;
    KeptStretches& operator=(const KeptStretches&) = delete;

    // The renderer the textures belong to; every kept one goes when it changes.
    void SetRenderer(SDL_Renderer* renderer);
    // The kept scaling of picture `id` (drawn from `texture`) for a copy of `source` to
    // `destination`: the columns of the destination that fall within 0 .. screenWidth. It is
    // made when the same copy comes again in a later frame at another place (the picture
    // scrolls): a screen that stands still, or redraws it where it was under a moving popup,
    // keeps nothing. A copy the clip cuts (`cut`) is scaled whole at once, for that copy only
    // unless it scrolls, to be cut exactly where SDL would round its source to whole texels. Null
    // when it is not kept (yet), or SDL cannot make it: the caller copies as before. Leaves the
    // renderer's target, clip and the texture's tint and blending as they were. targetFormat is
    // the pixel format the copy lands in (unknown: the picture's own).
    const Stretch* For(uint64_t id, SDL_Texture* texture, const SDL_Rect& source,
                       const SDL_Rect& destination, int screenWidth, bool cut,
                       Uint32 targetFormat = SDL_PIXELFORMAT_UNKNOWN);
    // A picture that is gone or was replaced: its scalings go with it.
    void Drop(uint64_t id);
    void DropAll();
    // Counts a drawn frame: scalings not drawn for a few frames go.
    void FrameEnded();

    // 0 keeps nothing: every copy is scaled by SDL as it is drawn.
    void SetBudget(size_t bytes) { budget_ = bytes; }
    size_t Count() const { return kept_.size(); }
    size_t Bytes() const { return bytes_; }
    // Kept scalings stored in their target's format rather than their picture's.
    size_t ConvertedCount() const;
    // Scalings made so far (each one SDL's full scaling of the copy).
    uint64_t Made() const { return made_; }

private:
    struct Key {
        uint64_t id = 0;
        SDL_Rect source{};
        int destWidth = 0;
        int destHeight = 0;
        int firstColumn = 0;
        int width = 0;
        Uint32 format = 0;
        bool operator==(const Key& o) const;
    };
    // A copy asked for and not kept: where it was drawn, and when.
    struct Seen {
        Key key;
        int x = 0;
        int y = 0;
        uint64_t frame = 0;
    };
    struct Entry {
        uint64_t id = 0;
        SDL_Rect source{};
        int destWidth = 0;
        int destHeight = 0;
        Uint32 format = 0;      // what the kept pixels are stored as
        bool converted = false; // to the target's format, from the picture's
        Stretch stretch;
        uint64_t lastFrame = 0;
    };
    void Remove(size_t index);
    // Reads the kept pixels' alpha into the stretch's parts; leaves it whole if SDL cannot.
    void Split(Stretch& stretch);

    SDL_Renderer* renderer_ = nullptr;
    std::vector<Entry> kept_;
    std::vector<Seen> seen_;
    Stretch transient_; // a cut copy's scaling, for that copy only
    size_t bytes_ = 0;
    size_t budget_ = DEFAULT_BUDGET_BYTES;
    uint64_t frame_ = 0;
    uint64_t made_ = 0;
};

} // namespace backend
