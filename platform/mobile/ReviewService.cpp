/*
 * Keeps one process-wide, non-owning pointer to the review service, so whoever calls SetCurrent
 * must keep the object alive until it is replaced or cleared with null.
 */
#include "platform/mobile/ReviewService.h"

#include <stdexcept>

namespace cd {

namespace {
ReviewService* currentService = nullptr;
}  // namespace

ReviewService& ReviewService::Current() {
    if (!currentService)
        throw std::logic_error(
            "no review service is set (ReviewService::SetCurrent; SimulatedServices sets one)");
    return *currentService;
}

ReviewService* ReviewService::CurrentOrNull() {
    return currentService;
}

void ReviewService::SetCurrent(ReviewService* service) {
    currentService = service;
}

}  // namespace cd
