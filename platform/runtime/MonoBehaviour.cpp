/*
 * Gives components their coroutine and delayed-call functions by forwarding to the current World's
 * routines and invokes, with this component as the owner. Nothing is stored here, so stopping,
 * cancelling and querying work by owner, and by key where one is given.
 */
#include "platform/runtime/MonoBehaviour.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/World.h"

namespace cd {

Coroutine MonoBehaviour::StartCoroutine(Routine routine) {
    // The destroyed test comes first, so gameObject() is not reached for a destroyed component.
    if (IsDestroyed() || !gameObject().activeInHierarchy()) {
        Log::Warning("Routine couldn't be started because the game object '" + name() + "' is inactive");
        return {};
    }
    return World::Current().routines().Start(*this, std::move(routine));
}

void MonoBehaviour::StopCoroutine(Coroutine coroutine) {
    World::Current().routines().Stop(coroutine);
}
void MonoBehaviour::StopAllCoroutines() {
    World::Current().routines().StopAll(*this);
}

void MonoBehaviour::Schedule(std::string key, std::function<void()> call, float seconds, float repeatRate) {
    if (IsDestroyed()) return;
    // The delay becomes an absolute game time: 2.5 seconds asked for at 10.0 is due at 12.5.
    World::Current().invokes().Schedule(*this, std::move(key), std::move(call),
                                        Time::timeAsDouble() + seconds, repeatRate);
}

void MonoBehaviour::Invoke(const std::string& operationName, float seconds) {
    const OperationInfo* operation = Reflection::FindOperation(*this, operationName);
    // The name is resolved now, so a bad one is logged here rather than when due. The operation is
    // later called with no arguments, hence the arity test.
    if (!operation || operation->arity() != 0) {
        Log::Warning("Trying to Invoke method: " + Reflection::NameOf(*this) + "." + operationName +
                     " couldn't be called.");
        return;
    }
    // The lambda holds a raw `this`, so the entry must be cancelled before the component goes
    // away. The negative rate makes it run once.
    Schedule(
        operationName, [this, operation] { operation->Call(this, {}); }, seconds, -1.0f);
}

void MonoBehaviour::CancelInvoke(const std::string& key) {
    World::Current().invokes().Cancel(*this, key);
}
void MonoBehaviour::CancelInvoke() {
    World::Current().invokes().CancelAll(*this);
}
bool MonoBehaviour::IsInvoking(const std::string& key) const {
    return World::Current().invokes().IsScheduled(*this, key);
}
bool MonoBehaviour::IsInvoking() const {
    return World::Current().invokes().IsAnyScheduled(*this);
}

}  // namespace cd
