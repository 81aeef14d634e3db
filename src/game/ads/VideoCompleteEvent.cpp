/*
 * Keeps the handlers in a list that is never changed once published: a change copies it, edits the
 * copy and swaps the pointer, while readers hold on to the list they fetched.
 */
#include "game/ads/VideoCompleteEvent.hpp"

#include <algorithm>

namespace game {

std::shared_ptr<const VideoCompleteEvent::List> VideoCompleteEvent::Current() const {
    std::lock_guard lock(mutex_);
    return list_;
}

void VideoCompleteEvent::Replace(std::shared_ptr<const List> next) {
    std::lock_guard lock(mutex_);
    list_ = std::move(next);
}

VideoCompleteEvent::Token VideoCompleteEvent::Subscribe(VideoCompleteAction handler) {
    Token token = nextToken_.fetch_add(1);
    std::lock_guard lock(mutex_);
    // Copying and swapping under one lock keeps two simultaneous subscribers from losing each
    // other's entry.
    auto next = std::make_shared<List>(list_ ? *list_ : List{});
    next->push_back({token, std::move(handler)});
    list_ = std::move(next);
    return token;
}

void VideoCompleteEvent::Unsubscribe(Token token) {
    std::lock_guard lock(mutex_);
    if (!list_) return;
    auto next = std::make_shared<List>(*list_);
    std::erase_if(*next, [token](const Entry& e) { return e.token == token; });
    // Equal sizes mean no entry had this token, so the current list stays.
    if (next->size() == list_->size()) return;
    list_ = std::move(next);
}

bool VideoCompleteEvent::HasHandlers() const {
    std::shared_ptr<const List> list = Current();
    return list && !list->empty();
}

// A handler removed during a raise is still called by it; one added waits for the next.
void VideoCompleteEvent::Raise(int32_t boosterNumber) const {
    // The list we found stays alive while we call it, even if a handler unsubscribes.
    std::shared_ptr<const List> list = Current();
    if (!list) return;
    for (const Entry& e : *list)
        if (e.handler) e.handler(boosterNumber);
}

void VideoCompleteEvent::Clear() {
    // Null counts as no handlers; nextToken_ runs on, so old tokens match no later handler.
    Replace(nullptr);
}

} // namespace game
