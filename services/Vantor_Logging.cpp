/*
 * Passes each message to the platform's info log unless Vantor_Admob::Logs is true, and registers
 * Log for reflection under the unqualified class name.
 */
#include "services/Vantor_Logging.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"
#include "services/Vantor_Admob.h"

namespace Vantor_Mediation {

void Vantor_Logging::Log(std::string_view message) {
    if (!Vantor_Admob::Logs) cd::Log::Info(message);
}

}  // namespace Vantor_Mediation

CD_REFLECT_AS(Vantor_Mediation::Vantor_Logging, Vantor_Logging) {
    type.StaticOp("Log", &Vantor_Mediation::Vantor_Logging::Log);
}
