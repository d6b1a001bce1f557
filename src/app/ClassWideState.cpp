#include "app/ClassWideState.h"

#include "core/AppFacade.h"
#include "core/DefultObjectManager.h"
#include "delivery/GameManager.h"
#include "gameplay/AimControl.h"
#include "gameplay/MainControl.h"
#include "services/RewardedVideoMgr.h"

namespace tovrin::app {

void ResetClassWideState() {
    AppFacade::ResetForNewProcess();
    DefultObjectManager::instance = {};
    RewardedVideoMgr::instance = {};
    GameManager::initialize = false;
    MainControl::instance = {};
    AimControl::IsAiming = false;
    AimControl::aimPos = {};
}

}  // namespace tovrin::app
