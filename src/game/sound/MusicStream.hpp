#pragma once
// A music loop played straight from its score: notes become synthesiser voices as the mixer
// asks for samples, so the loop keeps no recording of itself, and a looping cursor runs on from
// the last bar into the first with the ringing notes and echoes carried over, so the join is
// seamless by construction.

#include "engine/Audio.hpp"
#include "game/sound/Score.hpp"

#include <memory>

namespace sound {

class MusicStream final : public engine::AudioStream,
                          public std::enable_shared_from_this<MusicStream> {
public:
    // Build it with std::make_shared: a cursor keeps its stream alive.
    explicit MusicStream(Score score);

    double Length() const override { return score_.length; }
    std::unique_ptr<engine::AudioStreamCursor> Open(int sampleRate, bool loop) const override;
    const Score& score() const { return score_; }

private:
    Score score_;
};

} // namespace sound
