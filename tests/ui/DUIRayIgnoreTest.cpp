/*
 * Checks two ways of taking graphics out of pointer hits, by tapping a point where boxes overlap
 * and comparing their click counts. The box made later lies on top and receives the tap until it
 * is marked to be ignored.
 */
#include "ui/DUIRayIgnore.h"

#include <gtest/gtest.h>

#include "platform/ui/EventHandlers.h"
#include "platform/ui/PointerEventData.h"
#include "support/UiFixture.h"
#include "ui/CIgnoreRayCast.h"

namespace tovrin {
namespace {

struct ClickCounter : zindle::Behaviour, zindle::ui::IPointerClickHandler {
    int clicks = 0;
    void OnPointerClick(zindle::ui::PointerEventData&) override { ++clicks; }
};

class DUIRayIgnoreTest : public test::UiFixture {};

TEST_F(DUIRayIgnoreTest, AnIgnoringGraphicLetsTheHitThroughToTheOneBelow) {
    auto below = Box("Below", {0, 0}, {200, 200})->AddComponent<ClickCounter>();
    auto overObject = Box("Over", {0, 0}, {100, 100});
    auto over = overObject->AddComponent<ClickCounter>();
    Tap({0, 0});
    EXPECT_EQ(over->clicks, 1);
    EXPECT_EQ(below->clicks, 0);

    overObject->AddComponent<DUIRayIgnore>();
    // Counts carry over from the first tap, so the upper box staying at 1 means the second tap
    // missed it.
    Tap({0, 0});
    EXPECT_EQ(over->clicks, 1);
    EXPECT_EQ(below->clicks, 1);
}

TEST_F(DUIRayIgnoreTest, TheCardCopysMarkerHidesItsWholeTree) {
    auto below = Box("Target", {0, 0}, {200, 200})->AddComponent<ClickCounter>();
    auto copy = Box("Copy", {0, 0}, {100, 100});
    auto picture = Box("Picture", {0, 0}, {80, 80}, copy.Get())->AddComponent<ClickCounter>();
    // The marker sits on the parent while the counter is on the child picture, so it has to cover
    // descendants too.
    copy->AddComponent<CIgnoreRayCast>();
    Tap({0, 0});
    EXPECT_EQ(picture->clicks, 0);
    EXPECT_EQ(below->clicks, 1);
}

}  // namespace
}  // namespace tovrin
