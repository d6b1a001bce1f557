/*
 * Creates the single facade on demand, binds the start-up command during construction, and
 * dispatches it from StartUp.
 */
#include "core/AppFacade.h"

#include "core/NotiConst.h"
#include "core/StartUpCommand.h"

namespace tovrin {

std::unique_ptr<AppFacade> AppFacade::_instance;

AppFacade::AppFacade() {
    // Virtual dispatch inside a constructor stops at this class, so a subclass's override of
    // InitFramework would not run here.
    InitFramework();
}

AppFacade& AppFacade::Instance() {
    if (!_instance) _instance.reset(new AppFacade());
    return *_instance;
}

void AppFacade::InitFramework() {
    Facade::InitFramework();
    RegisterCommand(NotiConst::START_UP, MakeCommandKind<StartUpCommand>());
}

void AppFacade::StartUp() {
    SendMessageCommand(NotiConst::START_UP);
    RemoveMultiCommand({NotiConst::START_UP});
}

void AppFacade::ResetForNewProcess() {
    _instance.reset();
    Controller::ResetInstance();
    Facade::ResetRegistry();
}

}  // namespace tovrin
