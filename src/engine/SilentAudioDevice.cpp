/*
 * Works out what would be playing from the world's unscaled clock. Play stores a start time and a
 * length, and IsPlaying and Position compare them with the present time when asked, so no update
 * per frame is needed. The id from Play links the calls; an unknown id changes nothing and reads
 * as not playing, at volume 0.
 */
#include "engine/SilentAudioDevice.hpp"

#include "engine/World.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
double Now() {
    return World::Current() ? World::Current()->unscaledClock : 0.0;
}
} // namespace

int SilentAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    if (!clip) return -1;
    // Forget voices long over, so a long session does not grow the list.
    double now = Now();
    // Ended voices stay one more second; a looping voice goes only after Stop.
    std::erase_if(voices_, [&](const Voice& v) {
        return v.stopped || (!v.loop && now > v.start + v.length + 1.0);
    });
    int id = nextId_++;
    voices_.push_back({id, now, double(clip.Length()), loop, volume, false});
    history_.push_back({clip.name, volume, loop, now});
    // At 4097 entries the oldest 2048 go, leaving 2049.
    if (history_.size() > 4096) history_.erase(history_.begin(), history_.begin() + 2048);
    return id;
}

void SilentAudioDevice::SetVolume(int voice, float volume) {
    for (auto& v : voices_)
        if (v.id == voice) v.volume = volume;
}

void SilentAudioDevice::Stop(int voice) {
    for (auto& v : voices_)
        if (v.id == voice) v.stopped = true;
}

const SilentAudioDevice::Voice* SilentAudioDevice::Find(int voice) const {
    for (const auto& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

bool SilentAudioDevice::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    return v && !v->stopped && (v->loop || Now() < v->start + v->length);
}

double SilentAudioDevice::Position(int voice) const {
    if (!IsPlaying(voice)) return 0.0;
    const Voice* v = Find(voice);
    const double elapsed = Now() - v->start;
    // A 2-second loop started 5 seconds ago is at 1.0.
    return v->loop && v->length > 0 ? std::fmod(elapsed, v->length) : elapsed;
}

float SilentAudioDevice::VolumeOf(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : 0;
}

} // namespace engine
