/*
 * Runs the frame's drawing from two engine hooks: one polls the renderer's events into input_, the
 * other gathers list_ from the providers and labels, then draws, saves pictures and presents. The
 * providers are kept sorted by order, and CollectProviders walks them twice, once below the labels
 * and once above. list_ is cleared only when the next frame begins, so between frames
 * SaveLastFrame and LastDrawList can still use it. Once ReleaseRenderer has given the renderer
 * away, nothing that needs it may be called.
 */
#include "platform/graphics/RenderSystem.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/base/Log.h"
#include "platform/base/SafeCall.h"
#include "platform/system/Application.h"

namespace zindle {
namespace {

constexpr Color kLabelShadow{0.0f, 0.0f, 0.0f, 0.8f};
constexpr float kShadowOffset = 2.0f;

}  // namespace

RenderSystem& RenderSystem::Install(Engine& engine, std::unique_ptr<Renderer> renderer) {
    auto system = std::make_unique<RenderSystem>(engine, std::move(renderer));
    // Taken before the move; the object stays where it is when its unique_ptr changes hands, so
    // the reference remains valid.
    RenderSystem& installed = *system;
    engine.SetService(std::move(system));
    return installed;
}

RenderSystem& RenderSystem::InstallForApplication(Engine& engine, std::string_view title,
                                                  std::optional<glm::ivec2> windowSize) {
    const Application& application = Application::Of(engine);
    int width = application.screenWidth();
    int height = application.screenHeight();
    return Install(engine, application.isBatchMode()
                               ? Renderer::CreateOffscreen(width, height)
                               : Renderer::CreateWindow(title, width, height, windowSize));
}

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<Renderer> renderer)
    : engine_(engine), renderer_(std::move(renderer)) {
    // Checked before the hooks are added: a constructor that throws runs no destructor, so hooks
    // added earlier would keep a dangling this.
    if (!renderer_) throw std::invalid_argument("RenderSystem: the renderer is null");
    inputHook_ = engine_.AddHook(FramePhase::Input, [this] { ReadInput(); });
    renderHook_ = engine_.AddHook(FramePhase::Render, [this] { RenderFrame(); });
}

RenderSystem::~RenderSystem() {
    // The hooks capture this, so they must not outlive the system.
    engine_.RemoveHook(inputHook_);
    engine_.RemoveHook(renderHook_);
}

std::unique_ptr<Renderer> RenderSystem::ReleaseRenderer() {
    if (!renderer_) throw std::logic_error("RenderSystem: the renderer was handed over already");
    // Both hooks go first, since they dereference renderer_, which is null after the move.
    engine_.RemoveHook(inputHook_);
    engine_.RemoveHook(renderHook_);
    return std::move(renderer_);
}

void RenderSystem::AddProvider(IDrawListProvider& provider, int order) {
    // Removing first keeps a provider to one entry, so it appends once a frame.
    RemoveProvider(provider);
    // Finds the first entry with a greater order, which puts a newcomer behind its equals: adding
    // order 0 to 0, 0, 200 inserts it at index 2.
    auto after = std::upper_bound(
        providers_.begin(), providers_.end(), order,
        [](int wanted, const Registration& registration) { return wanted < registration.order; });
    providers_.insert(after, Registration{&provider, order});
}

void RenderSystem::RemoveProvider(IDrawListProvider& provider) {
    std::erase_if(providers_, [&](const Registration& registration) {
        return registration.provider == &provider;
    });
}

void RenderSystem::RequestScreenshot(std::string path) {
    screenshots_.push_back(std::move(path));
}

void RenderSystem::AppendGuiLabels(DrawList& list, const std::vector<GuiLabel>& labels) {
    for (const GuiLabel& label : labels) {
        DrawText text;
        text.text = label.text;
        text.fontSize = label.style.fontSize > 0 ? label.style.fontSize : kGuiLabelFontSize;
        text.alignment = TextAlignment::UpperLeft;
        text.wrap = true;
        // The shadow is added before the text so that it lies beneath it. A label at (10, 10) gets
        // its shadow at (12, 12).
        if (label.style.shadow) {
            text.rect = Rect{label.rect.x + kShadowOffset, label.rect.y + kShadowOffset,
                             label.rect.width, label.rect.height};
            text.color = kLabelShadow;
            list.AddText(text);
        }
        text.rect = label.rect;
        text.color = label.style.textColor;
        list.AddText(std::move(text));
    }
}

void RenderSystem::ReadInput() {
    renderer_->PollEvents(input_);
    if (input_.quitRequested) engine_.RequestQuit();
}

void RenderSystem::RenderFrame() {
    list_.Clear();
    CollectProviders(false);
    AppendGuiLabels(list_, engine_.GuiLabels());
    CollectProviders(true);
    // Leaves without drawing or presenting; listUndrawn_ records that the renderer does not hold
    // this list yet.
    if (drawOnlyForPictures_ && screenshots_.empty()) {
        listUndrawn_ = true;
        return;
    }
    renderer_->Draw(list_);
    listUndrawn_ = false;
    // Must follow Draw, so that the pictures show the list just gathered.
    WriteScreenshots();
    renderer_->Present();
}

void RenderSystem::SaveLastFrame(const std::string& path) {
    if (listUndrawn_) {
        renderer_->Draw(list_);
        // Cleared so that a second picture of the same frame does not draw the list again.
        listUndrawn_ = false;
    }
    renderer_->SaveScreenshot(path);
}

void RenderSystem::CollectProviders(bool aboveLabels) {
    // A provider may add or remove providers while it appends: walk a copy, skipping those gone.
    std::vector<Registration> due = providers_;
    // A provider added during this walk waits for the next frame, unless it was added below the
    // labels with an order above them: the second walk takes a fresh copy and finds it.
    for (const Registration& registration : due) {
        if ((registration.order >= kAboveLabelsOrder) != aboveLabels) continue;
        bool stillThere = std::any_of(providers_.begin(), providers_.end(), [&](const auto& r) {
            return r.provider == registration.provider;
        });
        if (!stillThere) continue;
        try {
            // One provider's failure is logged and the rest still append; what it added before
            // throwing stays in the list.
            registration.provider->AppendTo(list_);
        } catch (...) {
            LogFailureOf("RenderSystem: a draw list provider failed: ", std::current_exception());
        }
    }
}

void RenderSystem::WriteScreenshots() {
    std::vector<std::string> paths;
    // Takes the requests out before writing, so a path that fails is logged once and not tried
    // again in the next frame, and the paths after it are still written.
    paths.swap(screenshots_);
    for (const std::string& path : paths) {
        try {
            renderer_->SaveScreenshot(path);
            Log::Line("Screenshot written to " + path);
        } catch (const std::exception& error) {
            Log::Error(error.what());
        }
    }
}

}  // namespace zindle
