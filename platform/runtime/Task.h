#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/runtime/AsyncScheduler.h"
#include "platform/runtime/FlowName.h"
#include "platform/runtime/Object.h"

namespace cd {

namespace detail {

// What a flow and its awaiters share: completion, the result, the failure, who waits.
template <class T>
struct TaskState {
    std::string name;
    bool done = false;
    bool observed = false;
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::vector<std::coroutine_handle<>> waiters;

    ~TaskState();
};

void ReportFailedFlow(const std::string& name, const std::exception_ptr& error);

template <class T>
TaskState<T>::~TaskState() {
    if (error && !observed) ReportFailedFlow(name, error);
}

template <class T>
struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    std::shared_ptr<Object> keepAlive;  // the flow's own object, when it is a member of one
    AsyncScheduler* scheduler = CurrentAsyncScheduler();

    explicit TaskPromiseBase(const std::source_location& where) { state->name = FlowName(where); }

    template <class First>
    void KeepAlive(First&& first) {
        using Plain = std::remove_cvref_t<First>;
        if constexpr (std::is_base_of_v<Object, Plain>) keepAlive = first.weak_from_this().lock();
        if constexpr (std::is_pointer_v<Plain>)
            if constexpr (std::is_base_of_v<Object, std::remove_pointer_t<Plain>>)
                if (first) keepAlive = first->weak_from_this().lock();
    }

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> frame) noexcept {
            auto state = frame.promise().state;  // keep it past the frame
            state->done = true;
            auto waiters = std::move(state->waiters);
            frame.destroy();
            for (auto waiter : waiters) waiter.resume();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() { state->error = std::current_exception(); }
};

template <class P, class T>
struct TaskReturn {
    template <class V>
    void return_value(V&& v) {
        static_cast<P*>(this)->state->value.emplace(std::forward<V>(v));
    }
};
template <class P>
struct TaskReturn<P, void> {
    void return_void() {}
};

}  // namespace detail

// An async flow. It starts at once, runs on the main thread, and suspends at `co_await Delay(ms)`
// (real time, unaffected by the time scale) or at `co_await` of another Task. A member flow keeps
// its object's memory alive until it ends; whatever it reaches that was destroyed reads as empty.
// Dropping the Task does not stop the flow. A failure no one awaits is logged once with the flow's
// name; earlier steps stay done.
template <class T = void>
class Task {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct PromiseCommon : detail::TaskPromiseBase<T> {
        using Base = detail::TaskPromiseBase<T>;
        PromiseCommon(std::source_location w = std::source_location::current()) : Base(w) { Track(); }
        template <class A>
        PromiseCommon(A&& a, std::source_location w = std::source_location::current()) : Base(w) {
            this->KeepAlive(a);
            Track();
        }
        template <class A, class B>
        PromiseCommon(A&& a, B&&, std::source_location w = std::source_location::current()) : Base(w) {
            this->KeepAlive(a);
            Track();
        }
        template <class A, class B, class C>
        PromiseCommon(A&& a, B&&, C&&, std::source_location w = std::source_location::current()) : Base(w) {
            this->KeepAlive(a);
            Track();
        }
        template <class A, class B, class C, class D>
        PromiseCommon(A&& a, B&&, C&&, D&&, std::source_location w = std::source_location::current())
            : Base(w) {
            this->KeepAlive(a);
            Track();
        }
        ~PromiseCommon() {
            if (this->scheduler)
                this->scheduler->UntrackFrame(Handle::from_promise(static_cast<promise_type&>(*this)));
        }
        void Track() {
            if (this->scheduler)
                this->scheduler->TrackFrame(Handle::from_promise(static_cast<promise_type&>(*this)));
        }
        Task get_return_object() { return Task(this->state); }
    };

    struct promise_type : PromiseCommon, detail::TaskReturn<promise_type, T> {
        using PromiseCommon::PromiseCommon;
    };

    Task() = default;
    bool IsCompleted() const { return state_ && state_->done; }
    bool IsFaulted() const { return state_ && state_->error; }
    const std::string& name() const { return state_->name; }

    auto operator co_await() const {
        struct Awaiter {
            std::shared_ptr<detail::TaskState<T>> state;
            bool await_ready() const { return !state || state->done; }
            void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
            T await_resume() {
                if (!state) return Empty();
                state->observed = true;
                if (state->error) std::rethrow_exception(state->error);
                if constexpr (!std::is_void_v<T>) return std::move(*state->value);
            }
            static T Empty() {
                if constexpr (!std::is_void_v<T>) return T{};
            }
        };
        return Awaiter{state_};
    }

  private:
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::TaskState<T>> state_;
};

// `co_await Delay(ms)`: resume on the first frame at or after `ms` real milliseconds from now.
struct Delay {
    explicit Delay(int milliseconds) : milliseconds(milliseconds) {}
    int milliseconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> frame) const;
    void await_resume() const noexcept {}
};

}  // namespace cd
