#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <source_location>
#include <string>
#include <utility>

#include "platform/runtime/FlowName.h"
#include "platform/runtime/RoutineWait.h"

namespace cd {

struct RoutineEntry;
struct Delay;
template <class T>
class Task;

// A timed routine: a coroutine started with MonoBehaviour::StartCoroutine. It waits with
// `co_await WaitForSeconds(s)` (game time), `WaitForSecondsRealtime(s)`, `WaitUntil(fn)` or
// `NextFrame()`, and can `co_await` another Routine, which runs inside it. It belongs to the
// component that started it and stops when that object is deactivated or destroyed.
class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr error;
        std::string name;

        promise_type(std::source_location w = std::source_location::current()) : name(FlowName(w)) {}
        template <class A>
        promise_type(A&&, std::source_location w = std::source_location::current()) : name(FlowName(w)) {}
        template <class A, class B>
        promise_type(A&&, B&&, std::source_location w = std::source_location::current())
            : name(FlowName(w)) {}
        template <class A, class B, class C>
        promise_type(A&&, B&&, C&&, std::source_location w = std::source_location::current())
            : name(FlowName(w)) {}
        template <class A, class B, class C, class D>
        promise_type(A&&, B&&, C&&, D&&, std::source_location w = std::source_location::current())
            : name(FlowName(w)) {}

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> frame) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // A routine waits only through the wait instructions or another routine: those are what
        // the scheduler tracks. Async flows and their delays would resume it behind its back.
        template <class A>
        A&& await_transform(A&& awaitable) noexcept {
            return std::forward<A>(awaitable);
        }
        template <class U>
        void await_transform(const Task<U>&) = delete;
        void await_transform(const Delay&) = delete;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // Running another routine inside this one: it starts at once and this one goes on after it.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{handle_}; }

    Handle Release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Parks the routine with the given wait; the wait instructions use it.
void SuspendRoutine(Routine::Handle frame, RoutineWait wait);

}  // namespace cd
