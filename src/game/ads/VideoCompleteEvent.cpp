/*
 * Keeps the handlers in an immutable list behind an atomic shared pointer. A writer copies the
 * list, changes its copy and swaps it in, starting over if another writer was faster; a raise just
 * walks the list it loaded.
 */
#include "game/ads/VideoCompleteEvent.hpp"

#include <algorithm>

namespace game {

VideoCompleteEvent::Token VideoCompleteEvent::Subscribe(VideoCompleteAction handler) {
    Token token = nextToken_.fetch_add(1);
    std::shared_ptr<const List> old = list_.load();
    for (;;) {
        auto next = std::make_shared<List>(old ? *old : List{});
        // Copied rather than moved, because a failed swap runs this line again.
        next->push_back({token, handler});
        if (list_.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(next))))
            return token;
    }
}

void VideoCompleteEvent::Unsubscribe(Token token) {
    std::shared_ptr<const List> old = list_.load();
    for (;;) {
        if (!old) return;
        auto next = std::make_shared<List>(*old);
        std::erase_if(*next, [token](const Entry& e) { return e.token == token; });
        // Equal sizes mean no entry had this token, so there is nothing to publish.
        if (next->size() == old->size()) return;
        if (list_.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(next)))) return;
    }
}

bool VideoCompleteEvent::HasHandlers() const {
    std::shared_ptr<const List> list = list_.load();
    return list && !list->empty();
}

void VideoCompleteEvent::Raise(int32_t boosterNumber) const {
    // The list we found stays alive while we call it, even if a handler unsubscribes.
    std::shared_ptr<const List> list = list_.load();
    if (!list) return;
    for (const Entry& e : *list)
        if (e.handler) e.handler(boosterNumber);
}

void VideoCompleteEvent::Clear() {
    // The token counter keeps running, so a token from before the clear cannot remove a later
    // handler.
    list_.store(nullptr);
}

} // namespace game
