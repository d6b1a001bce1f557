/*
 * Keeps the body of the latest update notification and draws it below a fixed list of notes. Awake
 * subscribes through Base to the controller, which then calls OnMessage on whichever thread sent
 * the notification. OnGUI reads the text back through Text, so writer and reader meet only under
 * messageLock_.
 */
#include "core/AppView.h"

#include "core/NotiConst.h"
#include "platform/scene/ImmediateGui.h"

namespace tovrin {

namespace {

const std::vector<std::string>& StatusMessages() {
    static const std::vector<std::string> names = {
        NotiConst::UPDATE_MESSAGE, NotiConst::UPDATE_EXTRACT, NotiConst::UPDATE_DOWNLOAD,
        NotiConst::UPDATE_PROGRESS};
    return names;
}

struct Note {
    float y;
    float width;
    const char* text;
};

constexpr Note kNotes[] = {
    {0, 500, "Script bindings are registered in src/script/bindings; rebuild to refresh them."},
    {20, 500, "Run the game: scripts/run.sh (add --help for the player's options)."},
    {40, 500, "Clear the extracted content: delete the data folder under the persistent path."},
    {60, 900, "On a device, start the player with --headless --frames N to debug the boot."},
    {80, 500, "Questions: see the README."},
};

}  // namespace

void AppView::Awake() {
    RemoveMessage(SelfView(), StatusMessages());
    RegisterMessage(SelfView(), StatusMessages());
}

void AppView::OnMessage(const IMessage& note) {
    // A notification without a body leaves the previous text on screen.
    if (!note.Body()) return;
    std::lock_guard lock(messageLock_);
    message = *note.Body();
}

std::string AppView::Text() const {
    std::lock_guard lock(messageLock_);
    return message;
}

void AppView::OnGUI() {
    for (const auto& note : kNotes) zindle::GUI::Label({10, note.y, note.width, 50}, note.text);
    // Text returns a copy, so the lock is already released while the label is drawn.
    zindle::GUI::Label({10, 120, 960, 50}, Text());
}

}  // namespace tovrin
