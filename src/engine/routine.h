// Routines: C++20 coroutines that a component starts and the runtime resumes.
//   Routine Blink(Object& o) { co_await WaitSeconds{0.7f}; ...; co_await NextFrame{}; }
// A routine runs synchronously until its first wait. It ends with the object of the
// component that started it; a failure inside it is logged and ends it.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace tess {

class Runtime;

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

class Routine {
 public:
  struct promise_type {
    Runtime* runtime = nullptr;
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;           // runtime clock, for WaitKind::Seconds
    unsigned long long frame = 0;  // frame number of the wait, for NextFrame
    std::exception_ptr failure;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  Handle handle() const { return h_; }
  Handle release() { return std::exchange(h_, {}); }
  bool done() const { return !h_ || h_.done(); }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Resume once this many seconds of runtime have passed (checked each frame).
struct WaitSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resume in the next frame's update phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resume at the end of this frame, after drawing.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace tess
