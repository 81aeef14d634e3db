#pragma once
// The few things the game needs that not every toolchain it is built with has in the same
// place. The browser build's library (libc++ 13) has coroutines only as the experimental
// header, and its page runs on one thread (no shared memory between workers without server
// headers most hosts do not send). Everything else reads these names, never the toolchain.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
#endif

namespace engine::co {

#if __has_include(<coroutine>)
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
#else
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
#endif

} // namespace engine::co

namespace engine {

// False where no second thread can be started: work meant for the background runs on the
// caller's thread when its result is first asked for.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool HAS_THREADS = false;
#else
inline constexpr bool HAS_THREADS = true;
#endif

} // namespace engine
