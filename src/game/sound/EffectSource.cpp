#include "game/sound/EffectSource.hpp"

#include "engine/Compat.hpp"
#include "engine/MainThread.hpp"

#include <atomic>
#include <deque>
#include <thread>

namespace sound {

namespace {

// The sound worker: a thread that makes queued effects in order and ends when the queue is
// empty; the next Prepare starts another. Lives for the process's life.
struct Worker {
    std::mutex mutex;
    std::deque<std::shared_ptr<const EffectSource>> queue;
    bool running = false;
};
constinit std::atomic<Worker*> g_worker{nullptr};
constinit std::atomic<int> g_made{0};

Worker& TheWorker() {
    Worker* w = g_worker.load();
    if (w != nullptr) return *w;
    auto* created = new Worker();
    if (g_worker.compare_exchange_strong(w, created)) return *created;
    delete created; // another thread made it first
    return *w;
}

void Drain(Worker& worker) {
    for (;;) {
        std::shared_ptr<const EffectSource> next;
        {
            std::lock_guard lock(worker.mutex);
            if (worker.queue.empty()) {
                worker.running = false;
                return;
            }
            next = std::move(worker.queue.front());
            worker.queue.pop_front();
        }
        next->Wait();
    }
}

} // namespace

EffectSource::EffectSource(Effect effect, int sampleRate)
    : effect_(effect), sampleRate_(sampleRate) {}

std::shared_ptr<const engine::PcmData> EffectSource::Ready() const {
    std::lock_guard lock(mutex_);
    if (!pcm_) pcm_ = released_.lock();
    return pcm_;
}

std::shared_ptr<const engine::PcmData> EffectSource::Wait() const {
    std::unique_lock lock(mutex_);
    if (!pcm_) pcm_ = released_.lock();
    if (pcm_) return pcm_;
    if (making_) {
        made_.wait(lock, [this] { return pcm_ != nullptr; });
        return pcm_;
    }
    making_ = true;
    lock.unlock();
    auto pcm = std::make_shared<const engine::PcmData>(RenderEffect(effect_, sampleRate_));
    ++g_made;
    lock.lock();
    pcm_ = std::move(pcm);
    making_ = false;
    made_.notify_all();
    return pcm_;
}

void EffectSource::Prepare() const {
    {
        std::lock_guard lock(mutex_);
        if (!pcm_) pcm_ = released_.lock();
        if (pcm_ || making_ || queued_) return;
        queued_ = true;
    }
    // With no second thread the effect is made on the game's thread at the start of the next
    // frame, not inside the call that asked (a Play returns at once; the voice starts in the
    // first buffer after).
    if (!engine::HAS_THREADS) {
        engine::MainThread::Post([weak = weak_from_this()] {
            if (auto self = weak.lock()) self->Wait();
        });
        return;
    }
    Worker& worker = TheWorker();
    std::lock_guard lock(worker.mutex);
    worker.queue.push_back(shared_from_this());
    if (worker.running) return;
    worker.running = true;
    // Detached: it holds only what the queue keeps alive, and ends once the queue is empty.
    std::thread([&worker] { Drain(worker); }).detach();
}

void EffectSource::Release() const {
    std::lock_guard lock(mutex_);
    if (!pcm_) return;
    released_ = pcm_;
    pcm_.reset();
    queued_ = false; // the next Prepare queues it again
}

int EffectSource::MadeCount() {
    return g_made.load();
}

} // namespace sound
