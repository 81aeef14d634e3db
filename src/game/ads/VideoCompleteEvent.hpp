#pragma once
// The rewarded-video event: a list of handlers taking the booster number. Subscribing and
// unsubscribing replace the whole list under a lock, so they are safe against each other and
// against a raise on another thread; a raise calls the handlers of the list it found, outside
// the lock, so a handler may subscribe or unsubscribe.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace game {

using VideoCompleteAction = std::function<void(int32_t boosterNumber)>;

class VideoCompleteEvent {
public:
    using Token = uint64_t;

    // Returns the token that unsubscribes the handler.
    Token Subscribe(VideoCompleteAction handler);
    // Unknown tokens are ignored.
    void Unsubscribe(Token token);
    bool HasHandlers() const;
    void Raise(int32_t boosterNumber) const;
    void Clear();

private:
    struct Entry {
        Token token;
        VideoCompleteAction handler;
    };
    using List = std::vector<Entry>;

    // The current list, swapped whole. A plain lock rather than an atomic shared pointer: not
    // every C++ library we build with has one, and the lock is held only to copy a pointer.
    std::shared_ptr<const List> Current() const;
    void Replace(std::shared_ptr<const List> next);

    mutable std::mutex mutex_;
    std::shared_ptr<const List> list_;
    std::atomic<Token> nextToken_{1};
};

} // namespace game
