/*
 * Checks that IsKind and KindCast give the answers dynamic_cast would, for classes, base classes
 * and an interface beside the component hierarchy. Small classes made for the test are held as
 * plain Component pointers, so each answer has to come from the object's real class. A second test
 * covers copies whose class differs from that of their original.
 */
#include "platform/scene/ComponentKind.h"

#include "platform/scene/Behaviour.h"
#include "platform/scene/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>

namespace zindle {
namespace {

// Not a Component itself, so finding it from a Component pointer means crossing from one base of
// the object to another.
class KindShiny {
  public:
    virtual ~KindShiny() = default;
};
class BareComponent : public Component {};
// KindShiny is the second base, so its part of the object lies at another address than the
// Component part; a cast that merely reinterpreted the pointer would be wrong.
class KindLamp : public Behaviour, public KindShiny {};
class KindDeskLamp : public KindLamp {};

/// Asks every kind of every component twice: the second answer comes from the memo.
TEST(ComponentKindTest, AnswersAsDynamicCastDoesForClassesAndInterfaces) {
    const std::shared_ptr<Component> plain = std::make_shared<BareComponent>();
    const std::shared_ptr<Component> lamp = std::make_shared<KindLamp>();
    const std::shared_ptr<Component> desk = std::make_shared<KindDeskLamp>();
    const std::shared_ptr<Component> rect = std::make_shared<RectTransform>();
    struct Case {
        const Component* component;
        bool plain, behaviour, lamp, desk, shiny, transform, rect;
    };
    // Each row lists the expected answers in the order of the fields. A desk lamp is also a lamp,
    // a behaviour and shiny, and a RectTransform is also a Transform.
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
            EXPECT_EQ(IsKind<KindLamp>(*c.component), c.lamp);
            EXPECT_EQ(IsKind<KindDeskLamp>(*c.component), c.desk);
            EXPECT_EQ(IsKind<KindShiny>(*c.component), c.shiny);
            EXPECT_EQ(IsKind<Transform>(*c.component), c.transform);
            EXPECT_EQ(IsKind<RectTransform>(*c.component), c.rect);
        }
    }
    // The casts land on the right address, across a second base too.
    EXPECT_EQ(KindCast<KindShiny>(desk.get()), dynamic_cast<KindShiny*>(desk.get()));
    EXPECT_EQ(KindCast<KindLamp>(desk).get(), dynamic_cast<KindLamp*>(desk.get()));
    // A component of another kind gives null, and so does a null pointer on the next line; neither
    // throws.
    EXPECT_EQ(KindCast<KindLamp>(plain), nullptr);
    EXPECT_EQ(KindCast<const RectTransform>(static_cast<const Component*>(nullptr)), nullptr);
}

class KindBase : public Component {
  public:
    // Here *this has the static type KindBase, so CopyOf is given a KindBase even when the object
    // is of a derived class.
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }
};
// Leaves MakeCopy as inherited, which is what makes its copies lose the derived class.
class KindDerived : public KindBase {};

TEST(ComponentKindTest, ACopyMadeAsABaseIsTestedAsTheBase) {
    const std::shared_ptr<Component> derived = std::make_shared<KindDerived>();
    ASSERT_TRUE(IsKind<KindDerived>(*derived));
    // KindDerived inherits KindBase's MakeCopy: the copy is a KindBase, whatever its original was.
    const std::shared_ptr<Component> copy = derived->MakeCopy();
    EXPECT_FALSE(IsKind<KindDerived>(*copy));
    EXPECT_TRUE(IsKind<KindBase>(*copy));
}

}  // namespace
}  // namespace zindle
