#pragma once

#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/runtime/Behaviour.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/NextFrame.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/RoutineScheduler.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TypeName.h"
#include "platform/runtime/WaitForSeconds.h"
#include "platform/runtime/WaitForSecondsRealtime.h"
#include "platform/runtime/WaitUntil.h"

namespace cd {

// The base of every game behaviour: life-cycle hooks, timed routines and scheduled calls.
class MonoBehaviour : public Behaviour {
  public:
    // Runs the routine to its first wait now. Refused (with a log line) on an inactive object.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine coroutine);
    void StopAllCoroutines();

    // Calls `operation` once after `seconds` of game time.
    template <class C>
    void Invoke(void (C::*operation)(), float seconds) {
        Schedule(KeyOf(operation), Bind(operation), seconds, -1.0f);
    }
    template <class C>
    void InvokeRepeating(void (C::*operation)(), float seconds, float repeatRate) {
        Schedule(KeyOf(operation), Bind(operation), seconds, repeatRate);
    }
    template <class C>
    void CancelInvoke(void (C::*operation)()) {
        CancelInvoke(KeyOf(operation));
    }
    template <class C>
    bool IsInvoking(void (C::*operation)()) const {
        return IsInvoking(KeyOf(operation));
    }
    // By the operation's registered name, as scene bindings and the console do.
    void Invoke(const std::string& operationName, float seconds);
    void CancelInvoke(const std::string& key);
    void CancelInvoke();
    bool IsInvoking(const std::string& key) const;
    bool IsInvoking() const;

  private:
    template <class C>
    static std::string KeyOf(void (C::*operation)()) {
        char bytes[sizeof(operation)];
        std::memcpy(bytes, &operation, sizeof(operation));
        std::string key = TypeName<C>() + "#";
        key.append(bytes, sizeof(bytes));
        return key;
    }
    template <class C>
    std::function<void()> Bind(void (C::*operation)()) {
        C* self = dynamic_cast<C*>(this);
        if (!self) throw std::logic_error("Invoke of a " + TypeName<C>() + " operation on another type");
        return [self, operation] { (self->*operation)(); };
    }
    void Schedule(std::string key, std::function<void()> call, float seconds, float repeatRate);
};

}  // namespace cd
