#include "platform/scene/ComponentKind.h"

#include "platform/scene/Behaviour.h"
#include "platform/scene/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>

namespace zindle {
namespace {

class Shiny {
  public:
    virtual ~Shiny() = default;
};
class BareComponent : public Component {};
class Lamp : public Behaviour, public Shiny {};
class DeskLamp : public Lamp {};

/// Asks every kind of every component twice: the second answer comes from the memo.
TEST(ComponentKindTest, AnswersAsDynamicCastDoesForClassesAndInterfaces) {
    const std::shared_ptr<Component> plain = std::make_shared<BareComponent>();
    const std::shared_ptr<Component> lamp = std::make_shared<Lamp>();
    const std::shared_ptr<Component> desk = std::make_shared<DeskLamp>();
    const std::shared_ptr<Component> rect = std::make_shared<RectTransform>();
    struct Case {
        const Component* component;
        bool plain, behaviour, lamp, desk, shiny, transform, rect;
    };
    const Case cases[] = {
        {plain.get(), true, false, false, false, false, false, false},
        {lamp.get(), false, true, true, false, true, false, false},
        {desk.get(), false, true, true, true, true, false, false},
        {rect.get(), false, false, false, false, false, true, true},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.component->TypeName() + " round " + std::to_string(round));
            EXPECT_EQ(IsKind<BareComponent>(*c.component), c.plain);
            EXPECT_EQ(IsKind<Behaviour>(*c.component), c.behaviour);
            EXPECT_EQ(IsKind<Lamp>(*c.component), c.lamp);
            EXPECT_EQ(IsKind<DeskLamp>(*c.component), c.desk);
            EXPECT_EQ(IsKind<Shiny>(*c.component), c.shiny);
            EXPECT_EQ(IsKind<Transform>(*c.component), c.transform);
            EXPECT_EQ(IsKind<RectTransform>(*c.component), c.rect);
        }
    }
    // The casts land on the right address, across a second base too.
    EXPECT_EQ(KindCast<Shiny>(desk.get()), dynamic_cast<Shiny*>(desk.get()));
    EXPECT_EQ(KindCast<Lamp>(desk).get(), dynamic_cast<Lamp*>(desk.get()));
    EXPECT_EQ(KindCast<Lamp>(plain), nullptr);
    EXPECT_EQ(KindCast<const RectTransform>(static_cast<const Component*>(nullptr)), nullptr);
}

class Base : public Component {
  public:
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }
};
class Derived : public Base {};

TEST(ComponentKindTest, ACopyMadeAsABaseIsTestedAsTheBase) {
    const std::shared_ptr<Component> derived = std::make_shared<Derived>();
    ASSERT_TRUE(IsKind<Derived>(*derived));
    // Derived inherits Base's MakeCopy: the copy is a Base, whatever its original was.
    const std::shared_ptr<Component> copy = derived->MakeCopy();
    EXPECT_FALSE(IsKind<Derived>(*copy));
    EXPECT_TRUE(IsKind<Base>(*copy));
}

}  // namespace
}  // namespace zindle
