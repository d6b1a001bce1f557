#include "app/ClassWideState.h"

#include "core/AppFacade.h"
#include "core/DefultObjectManager.h"
#include "services/RewardedVideoMgr.h"

namespace tovrin::app {

void ResetClassWideState() {
    AppFacade::ResetForNewProcess();
    DefultObjectManager::instance = {};
    RewardedVideoMgr::instance = {};
}

}  // namespace tovrin::app
