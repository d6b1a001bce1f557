#include "platform/skeleton/TrackEntryHandles.h"

namespace zindle {

TrackEntryHandles::TrackEntryHandles(std::shared_ptr<AnimationState> state)
    : state_(std::move(state)), lives_(std::make_shared<Lives>()) {
    // The state's end listener runs last for an entry, right before the state frees it. The
    // handles go absent first, so a listener set before that fails cannot leave them dangling.
    state_->OnEnd = [lives = lives_, before = std::move(state_->OnEnd)](TrackEntry& entry) {
        if (auto it = lives->find(&entry); it != lives->end()) {
            *it->second = false;
            lives->erase(it);
        }
        if (before) before(entry);
    };
}

TrackEntryHandle TrackEntryHandles::HandleOf(TrackEntry* entry) {
    if (entry == nullptr) return {};
    std::shared_ptr<bool>& alive = (*lives_)[entry];
    if (!alive) alive = std::make_shared<bool>(true);
    return TrackEntryHandle(state_, entry, alive);
}

}  // namespace zindle
