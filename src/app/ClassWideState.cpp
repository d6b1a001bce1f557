/*
 * Writes start values over static fields of the core, delivery, gameplay and services classes;
 * GameHost runs it before building its engine and again after destroying it.
 */
#include "app/ClassWideState.h"

#include "core/AppFacade.h"
#include "core/DefultObjectManager.h"
#include "delivery/GameManager.h"
#include "delivery/ThreadManager.h"
#include "gameplay/AimControl.h"
#include "gameplay/MainControl.h"
#include "services/AdEventListener.h"
#include "services/MyGameAnalyticsMgr.h"
#include "services/RewardedVideoMgr.h"

namespace tovrin::app {

void ResetClassWideState() {
    AppFacade::ResetForNewProcess();
    DefultObjectManager::instance = {};
    RewardedVideoMgr::instance = {};
    AdEventListener::RVMgrInstance = {};
    MyGameAnalyticsMgr::ResetForNewProcess();
    {
        // Events are cleared under the queue's own mutex, and the inner braces release it before
        // the next fields are reset.
        std::lock_guard lock(ThreadManager::m_lockObject);
        ThreadManager::events.clear();
    }
    GameManager::initialize = false;
    MainControl::instance = {};
    AimControl::IsAiming = false;
    AimControl::aimPos = {};
}

}  // namespace tovrin::app
