/*
 * Keeps at most one boot failure per engine, as an engine service: Install creates the report on
 * the first call and reuses it afterwards, while Find never creates one.
 */
#include "platform/system/BootReport.h"

#include <memory>

#include "platform/scene/Engine.h"

namespace zindle {

BootReport& BootReport::Install(Engine& engine) {
    if (!engine.HasService<BootReport>()) engine.SetService(std::make_unique<BootReport>());
    return engine.Service<BootReport>();
}

const BootReport* BootReport::Find(const Engine& engine) {
    return engine.HasService<BootReport>() ? &engine.Service<BootReport>() : nullptr;
}

void BootReport::ReportFailure(BootFailure failure) {
    if (!failure_) failure_ = std::move(failure);
}

}  // namespace zindle
