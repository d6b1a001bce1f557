/*
 * Feeds simulated pointer input to an EventSystem and checks two things: which graphics a ray cast
 * reports, in what order and depth, and which handler events follow from presses, moves and
 * releases. The ray cast tests change the scene and cast again, mostly with no frame in between,
 * so anything remembered from an earlier cast has to be noticed as out of date. The event tests
 * attach small behaviours that append "<object>.<event>" to one shared list, which makes the order
 * between different objects visible. That list keeps growing through a test, so it is cleared
 * wherever just the next step's events matter.
 */
#include "platform/ui/EventSystem.h"

#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/UiDrawOrder.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "support/UiFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zindle::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Writes "<object>.<event>" for every UI event it receives into a shared list.
class EventRecorder : public Behaviour,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IInitializePotentialDragHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler,
                      public IDropHandler,
                      public ISelectHandler,
                      public IDeselectHandler {
  public:
    // Borrows the list and does not own it. Recorders on different objects get the same pointer,
    // so their entries interleave in the order the events were delivered.
    explicit EventRecorder(std::vector<std::string>* log) : log_(log) {}

    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    // Keeps the click count as well, since the log entry reads the same for a single and a double
    // click.
    void OnPointerClick(PointerEventData& data) override {
        Note("Click");
        lastClickCount = data.clickCount;
    }
    void OnInitializePotentialDrag(PointerEventData&) override { Note("InitDrag"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    // Keeps the movement of the latest drag event; an earlier one is overwritten.
    void OnDrag(PointerEventData& data) override {
        Note("Drag");
        lastDelta = data.delta;
    }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
    void OnDrop(PointerEventData& data) override {
        Note("Drop");
        dropped = data.pointerDrag;
    }
    void OnSelect(BaseEventData&) override { Note("Select"); }
    void OnDeselect(BaseEventData&) override { Note("Deselect"); }

    int lastClickCount = 0;
    glm::vec2 lastDelta{0.0f};
    Handle<SceneObject> dropped;

  private:
    // Reads the object's name when the event arrives, so each entry names the object the recorder
    // sits on, for example "Card.BeginDrag".
    void Note(const std::string& event) { log_->push_back(GetName() + "." + event); }
    std::vector<std::string>* log_;
};

/// Receives clicks and nothing else.
class ClickOnly : public Behaviour, public IPointerClickHandler {
  public:
    // With no down or drag interface, a press finds no handler here and goes on to an ancestor,
    // and moving the pointer off starts no drag. The bubbling and release tests rely on both.
    explicit ClickOnly(std::vector<std::string>* log) : log_(log) {}
    void OnPointerClick(PointerEventData&) override { log_->push_back(GetName() + ".Click"); }

  private:
    std::vector<std::string>* log_;
};

/// Receives drops only.
class DropTarget : public Behaviour, public IDropHandler {
  public:
    explicit DropTarget(std::vector<std::string>* log) : log_(log) {}
    void OnDrop(PointerEventData& data) override {
        // Names the dragged object too, so a test can tell whose drop arrived. It dereferences
        // pointerDrag, so a drop has to come with a live dragged object.
        log_->push_back(GetName() + ".Drop of " + data.pointerDrag->GetName());
    }

  private:
    std::vector<std::string>* log_;
};

// Adds a ray cast probe and the shared event list to the fixture, which supplies the canvas, the
// input and the event system.
class EventSystemTest : public tovrin::test::UiFixture {
  protected:
    // Returns the names of the objects hit at a canvas point, in the order RaycastAll gives them,
    // top-most first. It casts with pointer data of its own and steps no frame, so it shows the
    // scene exactly as the last change left it.
    std::vector<std::string> Hits(glm::vec2 canvasPoint) {
        PointerEventData data(&events);
        data.position = Screen(canvasPoint);
        std::vector<RaycastResult> results;
        events.RaycastAll(data, results);
        std::vector<std::string> names;
        for (auto& hit : results) names.push_back(hit.gameObject->GetName());
        return names;
    }
    // GoogleTest builds a new fixture object for each test, so the list starts out empty every
    // time.
    std::vector<std::string> log;
};

// At (50, 0) three boxes overlap: Back spans x from -200 to 200, Front from -100 to 100 and
// FrontChild from 25 to 75. At (150, 0) Back alone is left.
TEST_F(EventSystemTest, RaycastFindsTheTopMostGraphicFirstAndSkipsRefusingOnes) {
    auto back = Box("Back", {0, 0}, {400, 400});
    auto front = Box("Front", {0, 0}, {200, 200});
    auto child = Box("FrontChild", {50, 0}, {50, 50}, front.Get());
    Box("Elsewhere", {300, 300}, {50, 50});
    EXPECT_THAT(Hits({50, 0}), ElementsAre("FrontChild", "Front", "Back"));
    EXPECT_THAT(Hits({150, 0}), ElementsAre("Back")) << "outside the front box";
    EXPECT_THAT(Hits({0, 500}), IsEmpty());

    // Refusing hits takes out just this graphic; the ray goes on to what lies behind it.
    child->GetComponent<Image>()->setRaycastTarget(false);
    EXPECT_THAT(Hits({50, 0}), ElementsAre("Front", "Back"));
    auto group = front->AddComponent<CanvasGroup>();
    // The child already refuses hits by itself, so what changes here is that Front drops out as
    // well.
    group->setBlocksRaycasts(false);
    EXPECT_THAT(Hits({50, 0}), ElementsAre("Back")) << "the group's subtree is transparent";
    group->SetEnabled(false);
    EXPECT_THAT(Hits({50, 0}), ElementsAre("Front", "Back")) << "a disabled group counts not";

    // A later sibling is drawn later, so it is hit first; an inactive one not at all.
    front->GetTransform().SetAsFirstSibling();
    // Front is now the first sibling and drawn before Back, so the order of the hits turns round.
    // FrontChild starts at x 25 and is not under this point.
    EXPECT_THAT(Hits({0, 0}), ElementsAre("Back", "Front"));
    back->SetActive(false);
    EXPECT_THAT(Hits({0, 0}), ElementsAre("Front"));
}

// The mask box itself appears in neither result, so the expected names concern its child alone.
TEST_F(EventSystemTest, AMaskLetsItsChildrenBeHitOnlyInsideIt) {
    auto mask = Box("Mask", {0, 0}, {100, 100}, nullptr, false);
    mask->AddComponent<RectMask2D>();
    // Wide spans x from -200 to 200 but the mask from -50 to 50. So 40 lies inside both, while 150
    // lies inside Wide and outside the mask.
    Box("Wide", {0, 0}, {400, 100}, mask.Get());
    EXPECT_THAT(Hits({40, 0}), ElementsAre("Wide"));
    EXPECT_THAT(Hits({150, 0}), IsEmpty()) << "clipped away";
}

TEST_F(EventSystemTest, RaycastSeesAMovedResizedOrReanchoredElementAtOnce) {
    // One way of changing a box's place: the change itself, a point that must hit the box
    // afterwards, and a point it covered earlier that must now be empty.
    struct Case {
        std::string what;
        std::function<void(RectTransform&)> change;
        glm::vec2 now;
        // Left empty when the change uncovers nothing, as when the box merely grows.
        std::optional<glm::vec2> before;
    };
    const std::vector<Case> cases = {
        {"moved",
         [](RectTransform& r) {
             // The box now spans x from 250 to 350, so the old centre is free.
             r.setAnchoredPosition({300, 0});
         },
         {300, 0},
         {{0, 0}}},
        {"resized",
         [](RectTransform& r) {
             // A 20 x 20 box reaches 10 units from its centre: (5, 5) is still inside, (40, 40) no
             // longer.
             r.setSizeDelta({20, 20});
         },
         {5, 5},
         {{40, 40}}},
        {"re-anchored to its parent's right edge",
         [](RectTransform& r) {
             // The holder's right edge is at x = 50. Anchored there, the 100-wide box is centred
             // on 50 and spans 0 to 100, which takes in 90 and leaves -40.
             r.setAnchorMin({1, 0.5f}), r.setAnchorMax({1, 0.5f});
         },
         {90, 0},
         {{-40, 0}}},
        {"stretched across its parent",
         [](RectTransform& r) {
             // With stretched anchors the size is the parent's plus the delta: 100 + 200 = 300
             // wide and 100 + 0 = 100 high. The box spans x from -150 to 150, so 140 is now a hit.
             r.setAnchorMin({0, 0}), r.setAnchorMax({1, 1}), r.setSizeDelta({200, 0});
         },
         {140, 0},
         std::nullopt},
        {"its parent moved",
         [](RectTransform& r) {
             // Changes the holder and not the box, so the child's place has to follow from its
             // parent's.
             static_cast<RectTransform&>(*r.ParentPtr()).setAnchoredPosition({0, -500});
         },
         {0, -500},
         {{0, 0}}},
    };
    // Each case gets a fresh holder and box, so no change carries over into the next one.
    for (const Case& c : cases) {
        auto holder = Box("Holder", {0, 0}, {100, 100}, nullptr, false);
        auto box = Box("Box", {0, 0}, {100, 100}, holder.Get());
        // This cast before the change matters: it gives the event system the chance to remember
        // the old place, which the casts after the change would expose.
        ASSERT_THAT(Hits({0, 0}), ElementsAre("Box")) << c.what;
        // No frame passes between the change and the ray casts.
        c.change(static_cast<RectTransform&>(box->GetTransform()));
        EXPECT_THAT(Hits(c.now), ElementsAre("Box")) << c.what;
        if (c.before) {
            EXPECT_THAT(Hits(*c.before), IsEmpty()) << c.what;
        }
        // Has to take effect at once, since no frame runs here. A leftover box would also be
        // called "Box" and could answer in the next case.
        engine.GetScene().DestroyImmediate(*holder);
    }

    // The canvas itself rescaled: one unit becomes two pixels, so the box spans 200 pixels.
    Box("Box", {0, 0}, {100, 100});
    // The point is 80 pixels from the centre: outside a half width of 50, inside one of 100 once
    // the scale is doubled.
    EXPECT_THAT(Hits({80, 0}), IsEmpty());
    canvas->setScaleFactor(2);
    EXPECT_THAT(Hits({80, 0}), ElementsAre("Box"));
}

// Each step changes the layout and casts without a frame. A hit at the laid-out place therefore
// means the pending layout was done for the cast itself.
TEST_F(EventSystemTest, LayoutChangesMadeMidFrameAreLaidOutBeforeTheRaycast) {
    // A 400 x 400 column placing its children from the top left corner (-200, 200) down.
    auto column = Box("Column", {0, 0}, {400, 400}, nullptr, false);
    column->AddComponent<VerticalLayoutGroup>();
    Box("First", {0, 0}, {100, 100}, column.Get());
    EXPECT_THAT(Hits({-150, 150}), ElementsAre("First"));

    // Made at the column's centre, but its slot is x from -200 to -100 and y from 0 to 100, right
    // below First. The probe at (-150, 50) is the middle of that slot.
    Box("Second", {0, 0}, {100, 100}, column.Get());
    EXPECT_THAT(Hits({-150, 50}), ElementsAre("Second")) << "placed under the first";
    EXPECT_THAT(Hits({0, 0}), IsEmpty()) << "not where it was made";

    // A group added to an object whose children sit where they were made.
    auto row = Box("Row", {0, -300}, {400, 100}, nullptr, false);
    Box("Cell", {100, 0}, {50, 50}, row.Get());
    // No group exists yet, so the cell is still where it was made, spanning x from 75 to 125.
    EXPECT_THAT(Hits({100, -300}), ElementsAre("Cell"));
    // The row's top left corner is (-200, -250). The 50 x 50 cell moves against it, which puts its
    // centre at (-175, -275).
    row->AddComponent<HorizontalLayoutGroup>();
    EXPECT_THAT(Hits({-175, -275}), ElementsAre("Cell")) << "moved to the row's top left";
    EXPECT_THAT(Hits({100, -300}), IsEmpty());

    // A column turned back on lays out the child added while it was off.
    column->SetActive(false);
    // Added while the column is inactive, so the layout has to be caught up when the column comes
    // back. The third slot covers y from -100 to 0.
    Box("Third", {0, 0}, {100, 100}, column.Get());
    column->SetActive(true);
    EXPECT_THAT(Hits({-150, -50}), ElementsAre("Third"));
}

TEST_F(EventSystemTest, CanvasSortingOrderDecidesBetweenCanvases) {
    auto other = SceneObject::Create("Popup", nullptr, true);
    auto popupCanvas = other->AddComponent<Canvas>();
    Box("Under", {0, 0}, {100, 100});
    Box("Over", {0, 0}, {100, 100}, other.Get());
    EXPECT_THAT(Hits({0, 0}), ElementsAre("Over", "Under"));
    // Lifts the fixture's canvas above the popup, whose order was not set, so whole canvases
    // change places and not single graphics.
    canvas->setSortingOrder(3);
    EXPECT_THAT(Hits({0, 0}), ElementsAre("Under", "Over"));

    // A nested canvas overriding the sorting lifts its subtree above the other canvas.
    auto nested = Box("Nested", {0, 0}, {100, 100}, other.Get());
    // Without the override the nested canvas would sort along with its parent. With it, its own
    // order of 5 beats the other canvas's 3.
    nested->AddComponent<Canvas>()->setOverrideSorting(true);
    nested->GetComponent<Canvas>()->setSortingOrder(5);
    EXPECT_THAT(Hits({0, 0}), ElementsAre("Nested", "Under", "Over"));
    // Over and Nested both vanish: sorting on its own does not free the nested canvas from its
    // disabled parent canvas.
    popupCanvas->SetEnabled(false);
    EXPECT_THAT(Hits({0, 0}), ElementsAre("Under")) << "a disabled canvas takes its subtree";
}

TEST_F(EventSystemTest, AHitsDepthIsItsPlaceAmongAllGraphicsDrawn) {
    // Graphics that take no hits still count in the drawing order, across sorted canvases.
    auto other = SceneObject::Create("Popup", nullptr, true);
    other->AddComponent<Canvas>();
    // Puts the fixture's canvas after the popup in the drawing order, although its box is created
    // first.
    canvas->setSortingOrder(1);
    Box("Over", {0, 0}, {100, 100});
    Box("Ignored", {0, 0}, {100, 100}, other.Get())->GetComponent<Image>()->setRaycastTarget(false);
    Box("Under", {0, 0}, {100, 100}, other.Get());
    Box("Aside", {300, 0}, {100, 100}, other.Get());
    std::vector<std::string> drawn;
    // Checks the drawing order first, because the depths below are positions in this list.
    for (auto& item : CollectDrawOrder(engine.GetScene()))
        drawn.push_back(item.graphic->GetSceneObject().GetName());
    ASSERT_THAT(drawn, ElementsAre("Ignored", "Under", "Aside", "Over"));

    PointerEventData data(&events);
    data.position = Screen({0, 0});
    std::vector<RaycastResult> results;
    events.RaycastAll(data, results);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].gameObject->GetName(), "Over");
    // Over is the fourth graphic drawn, so its index is 3. Under has index 1 and not 0, because
    // Ignored takes a place without being hit; Aside takes index 2 without lying under the point.
    EXPECT_EQ(results[0].depth, 3);
    EXPECT_EQ(results[1].gameObject->GetName(), "Under");
    EXPECT_EQ(results[1].depth, 1);
}

// Compares the real ray cast with a plain walk over all the drawn graphics after each change, so
// the expected depths need not be written out by hand.
TEST_F(EventSystemTest, HitsAndDepthsFollowEveryChangeBetweenRayCasts) {
    // Ray casts keep what they found in subtrees that hold no target; each change below must
    // show in the next cast as a fresh walk of every graphic drawn sees it.
    auto pile = Box("Pile", {0, 0}, {100, 100}, nullptr, false);
    std::vector<Handle<SceneObject>> blocks;
    // Adds a block that is drawn but takes no hits. Its number is its index in blocks, so
    // blocks[3] is "Block3"; the changes below count on that.
    auto addBlock = [&](SceneObject* parent) {
        auto block = Box("Block" + std::to_string(blocks.size()), {0, 0}, {100, 100}, parent);
        block->GetComponent<Image>()->setRaycastTarget(false);
        blocks.push_back(block);
    };
    for (int i = 0; i < 3; ++i) addBlock(pile.Get());
    auto target = Box("Target", {0, 0}, {100, 100});
    // Drawn after Target and refusing hits, so it must neither appear among the hits nor shift
    // Target's depth.
    Box("Top", {0, 0}, {100, 100})->GetComponent<Image>()->setRaycastTarget(false);

    auto expected = [&] {
        // Every target under the point, top-most first, each at its place in the drawing order.
        Canvas::ForceUpdateCanvases(engine.GetScene());
        std::vector<std::string> hits;
        auto drawn = CollectDrawOrder(engine.GetScene());
        // Counts down so that the last drawn comes first. The test comes before the decrement, so
        // the unsigned index does not wrap, even for an empty list.
        for (std::size_t i = drawn.size(); i-- > 0;) {
            Graphic* graphic = drawn[i].graphic.Get();
            if (graphic->raycastTarget() && graphic->Raycast(Screen({0, 0}), nullptr))
                hits.push_back(graphic->GetName() + "@" + std::to_string(i));
        }
        return hits;
    };
    // Asks the event system itself and writes the hits in the same "name@depth" form, so a wrong
    // object, order or depth shows up as a difference.
    auto actual = [&] {
        PointerEventData data(&events);
        data.position = Screen({0, 0});
        std::vector<RaycastResult> results;
        events.RaycastAll(data, results);
        std::vector<std::string> hits;
        for (auto& hit : results)
            hits.push_back(hit.gameObject->GetName() + "@" + std::to_string(hit.depth));
        return hits;
    };
    // The changes inside the pile come while it holds no target, so that nothing else makes
    // the walk look into it.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a block added", [&] { addBlock(pile.Get()); }},
        {"a block switched off", [&] { blocks[1]->SetActive(false); }},
        {"a block's child added while it is off", [&] { addBlock(blocks[1].Get()); }},
        {"the block switched on again", [&] { blocks[1]->SetActive(true); }},
        {"a block's image disabled", [&] { blocks[0]->GetComponent<Image>()->SetEnabled(false); }},
        {"the pile given a target image", [&] { pile->AddComponent<Image>(); }},
        {"the pile's image made no target",
         [&] { pile->GetComponent<Image>()->setRaycastTarget(false); }},
        {"a block's image destroyed", [&] { DestroyImmediate(*blocks[3]->GetComponent<Image>()); }},
        {"a block destroyed now", [&] { DestroyImmediate(*blocks[4]); }},
        {"a block destroyed at the end of the frame",
         [&] {
             // Destroy does not act until the end of the frame, so a step is needed before the
             // comparison.
             Destroy(*blocks[1]);
             engine.Step();
         }},
        {"a block moved out of the pile",
         [&] { blocks[2]->GetTransform().SetParent(&target->GetTransform()); }},
        {"a block moved into the pile",
         [&] { blocks[2]->GetTransform().SetParent(&pile->GetTransform()); }},
        {"a block made a target",
         [&] { blocks[2]->GetComponent<Image>()->setRaycastTarget(true); }},
        {"the target made no target",
         [&] { target->GetComponent<Image>()->setRaycastTarget(false); }},
        {"a canvas sorting on its own in the pile",
         [&] {
             // This box is a target itself and sorts apart from the pile, so the hits and the
             // drawing order both change.
             auto nested = Box("Nested", {0, 0}, {100, 100}, pile.Get());
             nested->AddComponent<Canvas>()->setOverrideSorting(true);
         }},
        {"the pile switched off", [&] { pile->SetActive(false); }},
    };
    // The starting point: Block0 to Block2 are drawn first, so both sides give "Target@3". It also
    // makes one cast before the first change.
    ASSERT_EQ(actual(), expected());
    // The changes build on one another, so their order matters: Block4, for instance, has to be
    // added under Block1 before it can be destroyed.
    for (const auto& [change, apply] : changes) {
        apply();
        EXPECT_EQ(actual(), expected()) << "after " << change;
    }
}

TEST_F(EventSystemTest, PressAndReleaseOnOneObjectClick) {
    auto button = Box("Button", {0, 0}, {100, 100});
    button->AddComponent<EventRecorder>(&log);
    Press({10, 10});
    // The press announces a possible drag before the pointer has moved; BeginDrag comes later, if
    // at all.
    EXPECT_THAT(log, ElementsAre("Button.Enter", "Button.Down", "Button.InitDrag"));
    log.clear();
    Release();
    EXPECT_THAT(log, ElementsAre("Button.Up", "Button.Click"));
}

TEST_F(EventSystemTest, ReleasingOffThePressedObjectIsNoClick) {
    auto target = Box("Target", {0, 0}, {100, 100});
    // Nothing here handles drags, so no drag can cancel the click and the place of the release
    // alone decides.
    target->AddComponent<ClickOnly>(&log);
    Press({0, 0});
    MoveTo({300, 300});
    Release();
    EXPECT_THAT(log, IsEmpty());
    Press({0, 0});
    MoveTo({300, 300});
    MoveTo({20, 20});  // back on it: no drag handler, so still a click
    Release();
    EXPECT_THAT(log, ElementsAre("Target.Click"));
}

TEST_F(EventSystemTest, ATapWithinOneFrameClicksAndRepeatedTapsCountUp) {
    auto button = Box("Button", {0, 0}, {100, 100});
    auto recorder = button->AddComponent<EventRecorder>(&log);
    // The touch begins and ends before the step, so a single frame has to deliver both the press
    // and the release.
    input.BeginTouch(Screen({0, 0}));
    input.EndTouch();
    engine.Step();
    EXPECT_THAT(log, ElementsAre("Button.Enter", "Button.Down", "Button.InitDrag", "Button.Up",
                                 "Button.Click"));
    EXPECT_EQ(recorder->lastClickCount, 1);
    Tap({0, 0});  // two frames of 1/60 s later: a double click
    EXPECT_EQ(recorder->lastClickCount, 2);
    // Half a second between the taps is enough to end the series, so the count starts again at 1.
    engine.RunSeconds(0.5);
    Tap({0, 0});
    EXPECT_EQ(recorder->lastClickCount, 1) << "too late for a multi-click";
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndCancelsTheClick) {
    auto card = Box("Card", {0, 0}, {100, 100});
    card->AddComponent<EventRecorder>(&log);
    Press({0, 0});
    log.clear();
    MoveTo({6, 0});  // within the 10-pixel threshold
    EXPECT_THAT(log, IsEmpty());
    // The threshold is measured from the press: this move adds just 6 pixels, but the pointer is
    // now 12 away from where it went down.
    MoveTo({12, 0});
    EXPECT_THAT(log, ElementsAre("Card.BeginDrag", "Card.Drag"));
    engine.Step();  // not moving: no drag event
    MoveTo({20, 5});
    // The delta runs from the last position, (12, 0) to (20, 5), and not from the press.
    EXPECT_EQ(card->GetComponent<EventRecorder>()->lastDelta, glm::vec2(8, 5));
    log.clear();
    Release();
    // The pointer is still over the card and the recorder also handles drops, so the card receives
    // its own drop, between Up and EndDrag.
    EXPECT_THAT(log, ElementsAre("Card.Up", "Card.Drop", "Card.EndDrag"))
        << "a drag ends with no click";
}

TEST_F(EventSystemTest, ACanceledPointerEndsWithOneUpAndAnEndOfDragButNoClickOrDrop) {
    auto card = Box("Card", {0, 0}, {100, 100});
    card->AddComponent<EventRecorder>(&log);
    auto target = Box("Target", {200, 0}, {100, 100});
    target->AddComponent<DropTarget>(&log);

    Press({0, 0});
    log.clear();
    // The pointer has not moved, so no drag has begun and the cancel owes the card just its Up.
    input.CancelAllPointers();
    engine.Step();
    EXPECT_THAT(log, ElementsAre("Card.Up")) << "no click after a cancel";
    log.clear();
    // The cancel has already ended this press, so the release that follows must produce nothing.
    Release();
    engine.RunFrames(3);
    EXPECT_THAT(log, IsEmpty());

    Press({0, 0});
    // Starts the drag and leaves the pointer over Target, where an ordinary release would send a
    // drop.
    MoveTo({200, 0});
    log.clear();
    engine.SetPaused(true);  // the application pauses mid-drag
    // The step delivers the cancel although the engine is paused, so the drag does not hang until
    // the game resumes.
    engine.Step();
    EXPECT_THAT(log, ElementsAre("Card.Up", "Card.EndDrag")) << "no drop after a cancel";
    engine.SetPaused(false);
    log.clear();
    engine.RunFrames(3);
    EXPECT_THAT(log, IsEmpty());

    // Canceled, pressed again and released within one frame: the first press still ends
    // before the second begins.
    Press({0, 0});
    log.clear();
    input.CancelAllPointers();
    input.BeginTouch(Screen({0, 0}));
    input.EndTouch();
    engine.Step();
    EXPECT_THAT(log, ElementsAre("Card.Up", "Card.Down", "Card.InitDrag", "Card.Up", "Card.Click"));
}

TEST_F(EventSystemTest, DragEndsWithDropOnTheObjectUnderThePointer) {
    auto source = Box("Source", {-200, 0}, {100, 100});
    source->AddComponent<EventRecorder>(&log);
    auto target = Box("Target", {200, 0}, {100, 100});
    target->AddComponent<DropTarget>(&log);
    Press({-200, 0});
    // The first move passes the threshold and begins the drag; the second brings the pointer over
    // the target.
    MoveTo({0, 0});
    MoveTo({200, 0});
    log.clear();
    Release();
    // Up and EndDrag go to the object that was dragged, while the drop goes to the one under the
    // pointer.
    EXPECT_THAT(log, ElementsAre("Source.Up", "Target.Drop of Source", "Source.EndDrag"));
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestAncestorThatHandlesThem) {
    auto panel = Box("Panel", {0, 0}, {400, 400});
    panel->AddComponent<EventRecorder>(&log);
    auto label = Box("Label", {0, 0}, {100, 100}, panel.Get());
    // Icon is the top-most hit and handles nothing, so each event has to look for its handler
    // among the ancestors.
    Box("Icon", {0, 0}, {50, 50}, label.Get());
    label->AddComponent<ClickOnly>(&log);
    Tap({0, 0});
    // Down finds the panel; the click handler nearest the release (the label) is not the
    // pressed object, so no click at all.
    EXPECT_THAT(log, ElementsAre("Panel.Enter", "Panel.Down", "Panel.InitDrag", "Panel.Up"));

    // A disabled handler is passed over. The click now finds the panel, which is also the pressed
    // object, so it goes through.
    label->GetComponent<ClickOnly>()->SetEnabled(false);
    log.clear();
    Tap({0, 0});
    // No second Enter: the pointer stayed over the panel after the first tap.
    EXPECT_THAT(log, ElementsAre("Panel.Down", "Panel.InitDrag", "Panel.Up", "Panel.Click"));
}

TEST_F(EventSystemTest, MovingAcrossObjectsSendsExitAndEnterUpToTheCommonAncestor) {
    auto panel = Box("Panel", {0, 0}, {600, 200});
    panel->AddComponent<EventRecorder>(&log);
    auto left = Box("Left", {-150, 0}, {100, 100}, panel.Get());
    left->AddComponent<EventRecorder>(&log);
    auto right = Box("Right", {150, 0}, {100, 100}, panel.Get());
    right->AddComponent<EventRecorder>(&log);

    input.SetPointerPosition(Screen({-150, 0}));
    engine.Step();
    EXPECT_THAT(log, ElementsAre("Left.Enter", "Panel.Enter")) << "a mouse hovers";
    log.clear();
    input.SetPointerPosition(Screen({150, 0}));
    engine.Step();
    // Panel contains both boxes, so the pointer has not left it and it hears neither an exit nor
    // an enter.
    EXPECT_THAT(log, ElementsAre("Left.Exit", "Right.Enter"));
    std::vector<std::string> hovered;
    for (auto& object : events.pointerEventData().hovered) hovered.push_back(object->GetName());
    // The hovered list holds the whole chain of ancestors, including the canvas, which has no
    // recorder and so does not appear in the log.
    EXPECT_THAT(hovered, ::testing::UnorderedElementsAre("Right", "Panel", "Canvas"));
    log.clear();
    input.SetPointerPosition(Screen({0, 500}));
    engine.Step();
    EXPECT_THAT(log, ElementsAre("Right.Exit", "Panel.Exit"));
    EXPECT_FALSE(events.IsPointerOverGameObject());
}

TEST_F(EventSystemTest, TouchScreenEntersOnPressAndExitsOnRelease) {
    input.SetTouchScreen(true);
    auto button = Box("Button", {0, 0}, {100, 100});
    button->AddComponent<EventRecorder>(&log);
    input.SetPointerPosition(Screen({0, 0}));
    engine.Step();
    EXPECT_THAT(log, IsEmpty()) << "no finger, no hover";
    Tap({0, 0});
    // Lifting the finger also ends the hover, so Exit follows the click. The same tap with a
    // mouse, tested above, sends none.
    EXPECT_THAT(log, ElementsAre("Button.Enter", "Button.Down", "Button.InitDrag", "Button.Up",
                                 "Button.Click", "Button.Exit"));
}

TEST_F(EventSystemTest, PressingASelectableSelectsItAndPressingElsewhereDeselects) {
    auto first = Box("First", {-200, 0}, {100, 100});
    first->AddComponent<Button>();
    first->AddComponent<EventRecorder>(&log);
    auto second = Box("Second", {200, 0}, {100, 100});
    second->AddComponent<Button>();
    second->AddComponent<EventRecorder>(&log);
    Box("Plain", {0, 300}, {100, 100});

    Tap({-200, 0});
    EXPECT_EQ(events.currentSelectedGameObject(), first);
    EXPECT_TRUE(first->GetComponent<Button>()->hasSelection());
    log.clear();
    Tap({200, 0});
    EXPECT_EQ(events.currentSelectedGameObject(), second);
    // A superset match, because the log also holds the enter, down, up and click events of the
    // tap.
    EXPECT_THAT(log, ::testing::IsSupersetOf({"First.Deselect", "Second.Select"}));
    Tap({0, 300});
    EXPECT_FALSE(events.currentSelectedGameObject()) << "a press on no selectable deselects";
    EXPECT_FALSE(second->GetComponent<Button>()->hasSelection());
}

TEST_F(EventSystemTest, HandlerExceptionsAreLoggedAndTheOtherHandlersStillRun) {
    class Throwing : public Behaviour, public IPointerDownHandler {
      public:
        void OnPointerDown(PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    LogCapture capture;
    auto box = Box("Box", {0, 0}, {100, 100});
    // Sits on the same object as the recorder and is added before it, so the recorder's Down shows
    // that the exception did not stop the event there.
    box->AddComponent<Throwing>();
    box->AddComponent<EventRecorder>(&log);
    Press({0, 0});
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
    EXPECT_THAT(log, ::testing::Contains("Box.Down"));
}

TEST_F(EventSystemTest, EventsCanBeResentToEveryObjectUnderThePointer) {
    // What a relay does to pass an event through: every other hit gets it too.
    auto under = Box("Under", {0, 0}, {200, 200});
    under->AddComponent<EventRecorder>(&log);
    auto over = Box("Over", {0, 0}, {100, 100});
    over->AddComponent<EventRecorder>(&log);
    Press({0, 0});
    log.clear();
    PointerEventData& data = events.pointerEventData();
    std::vector<RaycastResult> hits;
    events.RaycastAll(data, hits);
    // The press left Over as the pointer's current hit. Skipping that one sends the click to Under
    // alone and spares Over a second event.
    for (auto& hit : hits)
        if (hit.gameObject != data.pointerCurrentRaycast.gameObject)
            ExecuteEvents::Execute(hit.gameObject, data, EventKind::PointerClick);
    EXPECT_THAT(log, ElementsAre("Under.Click"));
    // A pointer click needs pointer data. Plain event data is refused with an exception and is not
    // passed on to the handler.
    BaseEventData plain(&events);
    EXPECT_THROW(ExecuteEvents::Execute(over, plain, EventKind::PointerClick),
                 std::invalid_argument);
}

TEST_F(EventSystemTest, DestroyingTheTargetInsideAHandlerIsSafe) {
    class DestroyOnDown : public Behaviour, public IPointerDownHandler {
      public:
        // Destroys the object while its own Down event is still being delivered.
        void OnPointerDown(PointerEventData&) override { Scene::DestroyNow(GetSceneObject()); }
    };
    auto box = Box("Box", {0, 0}, {100, 100});
    box->AddComponent<DestroyOnDown>();
    box->AddComponent<EventRecorder>(&log);
    Press({0, 0});
    // The move and the release go on with the pressed object gone, so they must cope with a dead
    // target.
    MoveTo({50, 0});
    Release();
    EXPECT_FALSE(box);
    // Enter came before the destruction. The recorder hears nothing after that, not even the Down
    // that was under way.
    EXPECT_THAT(log, ElementsAre("Box.Enter"));
}

}  // namespace
}  // namespace zindle::ui
