/*
 * Keeps one shared service pointer for the whole process, with a mutex around each read and
 * replacement.
 */
#include "automation/workplace_service.h"

#include <mutex>

namespace automation {

namespace {

std::mutex serviceLock;
std::shared_ptr<IWorkPlaceService> installed;

} // namespace

std::shared_ptr<IWorkPlaceService> WorkPlaceService()
{
    const std::lock_guard lock(serviceLock);
    return installed;
}

std::shared_ptr<IWorkPlaceService> SetWorkPlaceService(std::shared_ptr<IWorkPlaceService> service)
{
    const std::lock_guard lock(serviceLock);
    // The old service leaves through the parameter, to be released outside the lock.
    std::swap(installed, service);
    return service;
}

} // namespace automation
