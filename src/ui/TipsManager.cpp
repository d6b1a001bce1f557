/*
 * Turns a message into an animated copy of a template object found under the tips root. A call
 * first checks all it depends on, then clones and lays out the copy, and last hands it to a tween
 * sequence that ends by destroying it. Calls share no state here, so several tips can run at once,
 * each with its own sequence.
 */
#include "ui/TipsManager.h"

#include "core/DefultObjectManager.h"
#include "platform/base/Log.h"
#include "platform/scene/Clone.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/system/Screen.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tovrin {

namespace {

// The steps run in turn: scale until 0.2 s, rise until 1.2 s, fade until 2.2 s.
constexpr float kPopSeconds = 0.2f;
constexpr float kRiseSeconds = 1.0f;
constexpr float kFadeSeconds = 1.0f;
constexpr float kRiseHeight = 400.0f;

}  // namespace

void TipsManager::ShowTips(const std::string& txt) {
    auto objects = DefultObjectManager::getInstance();
    zindle::Handle<zindle::SceneObject> root =
        objects ? objects->GetTipsRoot() : zindle::Handle<zindle::SceneObject>{};
    if (!root) {
        zindle::Log::Error("TipsManager: there is no tips root to show \"" + txt + "\"");
        return;
    }
    zindle::Engine& engine = root->GetScene()->GetEngine();
    if (!engine.HasService<zindle::TweenSystem>()) {
        zindle::Log::Error("TipsManager: no tween system runs; the tip \"" + txt +
                           "\" is not shown");
        return;
    }
    // The root stays active from here on, even when a later check returns early or the tip has
    // ended.
    root->SetActive(true);
    auto item = root->GetTransform().Find("TipItem");
    if (!item) {
        zindle::Log::Error("TipsManager: the tips root \"" + root->GetName() +
                           "\" has no child \"TipItem\"");
        return;
    }
    // Checked on the template, so a faulty one leaves no half-made copy behind.
    auto templateText = item->Find("Text");
    if (!templateText || !templateText->GetSceneObject().GetComponent<zindle::ui::Text>()) {
        zindle::Log::Error("TipsManager: \"TipItem\" has no child \"Text\" with a text");
        return;
    }

    // Cloned under the root keeping its world placement, as a root-level copy moved under it.
    zindle::Handle<zindle::SceneObject> tip =
        zindle::Clone(item->GetSceneObject(), root.Get(), true);
    // The template is inactive, and so would its copy be without this.
    tip->SetActive(true);
    tip->SetName("tempTip");
    auto text = tip->GetTransform().Find("Text")->GetSceneObject().GetComponent<zindle::ui::Text>();
    text->setText(txt);
    zindle::Transform& transform = tip->GetTransform();
    transform.SetLocalPosition({0.0f, 0.0f, 0.0f});

    if (auto canvas = root->GetComponent<zindle::ui::Canvas>()) {
        canvas->SetEnabled(false);
        canvas->SetEnabled(true);
    }
    if (auto* rect = dynamic_cast<zindle::RectTransform*>(&transform)) {
        rect->SetSizeWithCurrentAnchors(zindle::RectTransform::Axis::Horizontal,
                                        static_cast<float>(zindle::Screen::width()));
    }
    // Zero height at full width: the first tween unfolds the tip vertically.
    transform.SetLocalScale({1.0f, 0.0f, 1.0f});

    // A copy made here has no tweens to stop yet: looking for them would cost a pass over
    // every tween running, which made many tips in one frame quadratic.
    auto& tweens = zindle::TweenSystem::Of(engine);
    const zindle::Ease ease = zindle::Ease::OutQuad;
    auto sequence = tweens.NewSequence();
    sequence.Append(tweens.ScaleLocal(transform, {1.0f, 1.0f, 1.0f}, kPopSeconds).SetEase(ease));
    sequence.Append(
        tweens.MoveLocal(transform, {0.0f, kRiseHeight, 0.0f}, kRiseSeconds).SetEase(ease));
    // The colour channels go to zero along with alpha, so a tip darkens while it fades.
    const glm::vec4 clear{0.0f, 0.0f, 0.0f, 0.0f};
    if (auto background = tip->GetComponent<zindle::ui::Image>())
        sequence.Append(tweens.ColorTo(*background, clear, kFadeSeconds).SetEase(ease));
    // The callback tests this handle because the tip may be gone before its fade ends.
    zindle::Handle<zindle::SceneObject> doomed = tip;
    auto textFade = tweens.ColorTo(*text, clear, kFadeSeconds).SetEase(ease).OnComplete([doomed] {
        if (doomed) doomed->GetScene()->Destroy(*doomed);
    });
    // With a background both fades share the last second. Without one the text fade has to be
    // appended: joined, it would run beside the rise and destroy the tip a second early.
    if (tip->GetComponent<zindle::ui::Image>()) {
        sequence.Join(textFade);
    } else {
        sequence.Append(textFade);
    }
}

}  // namespace tovrin
