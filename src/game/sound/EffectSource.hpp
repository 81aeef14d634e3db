#pragma once
// One effect's samples, made the first time they are needed rather than at start-up: on the
// sound worker when a scene prepares them ahead, else on the thread that asks. The worker makes
// one effect at a time, so only one effect's working buffers exist at once.

#include "engine/Audio.hpp"
#include "game/sound/SoundEffects.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace sound {

class EffectSource final : public engine::PcmSource,
                           public std::enable_shared_from_this<EffectSource> {
public:
    // Build it with std::make_shared: the worker keeps a queued source alive.
    EffectSource(Effect effect, int sampleRate);

    std::shared_ptr<const engine::PcmData> Ready() const override;
    std::shared_ptr<const engine::PcmData> Wait() const override;
    void Prepare() const override;
    void Release() const override;

    // Effects made so far by every source, for tests and benchmarks.
    static int MadeCount();

private:
    const Effect effect_;
    const int sampleRate_;
    mutable std::mutex mutex_;
    mutable std::condition_variable made_;
    mutable std::shared_ptr<const engine::PcmData> pcm_;
    mutable std::weak_ptr<const engine::PcmData> released_; // while a voice still holds them
    mutable bool making_ = false;
    mutable bool queued_ = false;
};

} // namespace sound
