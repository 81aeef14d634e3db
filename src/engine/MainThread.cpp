#include "engine/MainThread.hpp"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Pending {
    std::function<void()> fn;
    float delay = 0;
    double due = -1; // set by the first drain that sees the post
};

// std::mutex is constant-initialised; the list itself is made on the first post.
constinit std::mutex g_mutex;
constinit std::vector<Pending>* g_posts = nullptr;
constinit std::atomic<void (*)()> g_wakeUp = nullptr;
constinit std::atomic<bool> g_woken = false; // woken since the last drain

} // namespace

void MainThread::Post(std::function<void()> fn) {
    PostAfter(0, std::move(fn));
}

void MainThread::PostAfter(float seconds, std::function<void()> fn) {
    {
        std::lock_guard lock(g_mutex);
        if (!g_posts) g_posts = new std::vector<Pending>();
        g_posts->push_back({std::move(fn), seconds, -1});
    }
    if (auto* wakeUp = g_wakeUp.load(); wakeUp && !g_woken.exchange(true)) wakeUp();
}

void MainThread::Drain(double unscaledNow) {
    // Before the list is read: a post from here on wakes the loop again.
    g_woken = false;
    std::vector<Pending> due;
    {
        std::lock_guard lock(g_mutex);
        if (!g_posts) return;
        std::vector<Pending> waiting;
        for (Pending& p : *g_posts) {
            if (p.due < 0) p.due = unscaledNow + double(p.delay);
            if (p.due <= unscaledNow + 1e-9)
                due.push_back(std::move(p));
            else
                waiting.push_back(std::move(p));
        }
        *g_posts = std::move(waiting);
    }
    // Outside the lock: a handler may post again.
    for (Pending& p : due)
        if (p.fn) p.fn();
}

void MainThread::Clear() {
    std::lock_guard lock(g_mutex);
    delete g_posts;
    g_posts = nullptr;
}

void MainThread::SetWakeUp(void (*wakeUp)()) {
    g_wakeUp = wakeUp;
    g_woken = false;
}

bool MainThread::Empty() {
    std::lock_guard lock(g_mutex);
    return !g_posts || g_posts->empty();
}

} // namespace engine
