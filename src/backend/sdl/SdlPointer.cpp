/*
 * Translates SDL mouse, wheel and touch events into the engine's single pointer. Mouse positions
 * are scaled from window points to output pixels, while finger positions arrive as fractions of
 * the window and are multiplied by the output size. The finger that owns the pointer is remembered
 * between calls, so one object must see the whole event stream.
 */
#include "backend/sdl/SdlPointer.hpp"

#include "engine/Input.hpp"

namespace backend {

namespace {

engine::Vec2 WindowToOutput(SDL_Window* window, int outputWidth, int outputHeight, int x, int y) {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    // A 480-point window with a 960-pixel output gives 2, so x = 100 becomes 200; a zero window
    // size falls back to 1 instead of dividing by zero.
    const float sx = windowWidth > 0 ? float(outputWidth) / float(windowWidth) : 1.0f;
    const float sy = windowHeight > 0 ? float(outputHeight) / float(windowHeight) : 1.0f;
    return {float(x) * sx, float(y) * sy};
}

} // namespace

bool SdlPointer::Feed(const SDL_Event& event, SDL_Window* window, int outputWidth,
                      int outputHeight) {
    const auto atMouse = [&](int x, int y) {
        return WindowToOutput(window, outputWidth, outputHeight, x, y);
    };
    const auto atFinger = [&](const SDL_TouchFingerEvent& touch) {
        return engine::Vec2{touch.x * float(outputWidth), touch.y * float(outputHeight)};
    };
    switch (event.type) {
    case SDL_MOUSEWHEEL: {
        float notches = float(event.wheel.y);
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        // A purely horizontal scroll has y = 0: it feeds nothing but still counts as handled.
        if (notches != 0) engine::Input::FeedWheel(notches);
        return true;
    }
    // SDL also turns touches into mouse events; the finger events below already carry them.
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            engine::Input::FeedPointerDown(atMouse(event.button.x, event.button.y));
        }
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            engine::Input::FeedPointerUp(atMouse(event.button.x, event.button.y));
        }
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            engine::Input::FeedPointerMove(atMouse(event.motion.x, event.motion.y));
        }
        return true;
    case SDL_FINGERDOWN:
        if (!finger) {
            finger = event.tfinger.fingerId;
            engine::Input::FeedPointerDown(atFinger(event.tfinger));
        }
        return true;
    case SDL_FINGERMOTION:
        // An empty optional equals no id, so motion is dropped while no finger is tracked.
        if (finger == event.tfinger.fingerId)
            engine::Input::FeedPointerMove(atFinger(event.tfinger));
        return true;
    case SDL_FINGERUP:
        if (finger == event.tfinger.fingerId) {
            // Frees the pointer for the next finger that goes down; one already resting on the
            // screen does not take over.
            finger.reset();
            engine::Input::FeedPointerUp(atFinger(event.tfinger));
        }
        return true;
    default:
        return false;
    }
}

} // namespace backend
