/*
 * Stores a request's outcome and lets a routine wait by polling IsDone, with the captured shared
 * pointer keeping the operation alive meanwhile.
 */
#include "platform/mobile/ReviewOperation.h"

#include "platform/runtime/RoutineWait.h"

namespace cd {

void ReviewOperation::Finish(ErrorCode error, std::optional<ReviewInfo> result) {
    error_ = error;
    result_ = result;
    done_ = true;
}

void ReviewOperation::Awaiter::await_suspend(Routine::Handle frame) const {
    SuspendRoutine(
        frame, {RoutineWait::Kind::Until, 0.0, 0, [operation = operation] { return operation->IsDone(); }});
}

}  // namespace cd
