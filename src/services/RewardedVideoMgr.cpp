#include "services/RewardedVideoMgr.h"

namespace tovrin {

zindle::Handle<RewardedVideoMgr> RewardedVideoMgr::instance;

}  // namespace tovrin
