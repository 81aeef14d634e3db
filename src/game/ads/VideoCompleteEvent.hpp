#pragma once
// The rewarded-video event: a list of handlers taking the booster number. Subscribing and
// unsubscribing replace the whole list atomically, so they are safe against each other and
// against a raise on another thread; a raise calls the handlers of the list it found.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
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

    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<Token> nextToken_{1};
};

} // namespace game
