// Whether this build can run work on other threads: a browser build without shared memory
// has a single thread, and std::async there would throw instead of running.
#pragma once

namespace tess {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kWorkerThreads = false;
#else
inline constexpr bool kWorkerThreads = true;
#endif

}  // namespace tess
