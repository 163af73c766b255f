// Pointer events of the user interface: clicks, what the pointer is over, selection, sliders.
#include "platform/ui_events.h"

#include "platform/ui.h"
#include "ui/ui_fixture.h"

#include <string>
#include <vector>

namespace ark {
namespace {

// Drives the user interface with simulated pointer events and reads back what the widgets made of
// them. Each fixture builds a small scene, one with a button and one with a slider, and the tests
// then press, move and release at screen positions and look at click counts, selection, tints,
// sprites or slider values. Layout is given in canvas units but pointers in pixels, at two units
// to the pixel, so sizes halve on screen. Tests that alter the scene for each case reset the
// engine and call SetUp again.
class UiEventsTest : public test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
        // 400 x 200 units at the centre: 200 x 100 pixels on the 540 x 960 screen.
        image = MakeImage(canvas, "Play", {0.5f, 0.5f}, {0, 0}, {400, 200});
        button = image->gameObject().AddComponent<Button>();
        button->onClick.Subscribe([this] { ++clicks; });
        // Needed because SetUp also runs in the middle of a test, where clicks may hold the count
        // of the case before.
        clicks = 0;
        Frames(1);
    }

  public:  // the case tables below reach in through a reference
    GameObject* canvas = nullptr;
    UiImage* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    // The centre of the 540 x 960 screen, and so the centre of the button, which covers x 170..370
    // and y 430..530.
    const Vector2 over{270, 480};

    /// Moves the button into a mask that shows only its left end (x 170..220 on screen).
    static void PutInMask(UiEventsTest& t) {
        // Centred 150 units left of the middle and 100 wide, the mask spans -200..-100 units,
        // which is 100 to 50 pixels left of x = 270.
        GameObject* mask = MakeElement(t.canvas, "Mask", {0.5f, 0.5f}, {-150, 0}, {100, 200});
        mask->AddComponent<UiRectMask>();
        t.image->transform().SetParent(&mask->transform(), false);
        // The offset of +150 cancels the mask's -150, so the button stays where it was on screen
        // and only the clipping differs.
        t.image->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {150, 0}, {400, 200});
    }
    // Outside the button's y 430..530, with nothing of the fixture's under it.
    const Vector2 elsewhere{270, 100};
};

TEST_F(UiEventsTest, ClickNeedsPressAndReleaseOverTheSameButton) {
    struct Case {
        const char* name;
        Vector2 down, up;
        int clicks;
    };
    const Case cases[] = {
        {"down and up over it", over, over, 1},
        {"down over it, dragged off, up elsewhere", over, elsewhere, 0},
        {"down elsewhere, up over it", elsewhere, over, 0},
        {"down and up near its edge, inside", {175, 435}, {365, 525}, 1},
    };
    // Every case ends with a release, so the cases can share one scene and only the count is
    // cleared.
    for (const Case& c : cases) {
        clicks = 0;
        Press(c.down);
        // Frames pass between press and release, so the pressed button has to be remembered across
        // them.
        Frames(2);
        Release(c.up);
        Frames(2);
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST_F(UiEventsTest, NoClickWhenTheButtonCannotBeUsed) {
    struct Case {
        const char* name;
        void (*block)(Button*);
    };
    const Case cases[] = {
        {"not interactable", [](Button* b) { b->interactable = false; }},
        {"group not interactable",
         [](Button* b) {
             // The group goes on the canvas, the button's parent, while the button's own flag
             // stays true: the block has to be inherited.
             b->transform().parent()->gameObject().AddComponent<CanvasGroup>()->interactable =
                 false;
         }},
        {"component disabled", [](Button* b) { b->SetEnabled(false); }},
        {"object inactive", [](Button* b) { b->gameObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        // A block stays in the scene once applied, so each case starts from a rebuilt one. The
        // reset comes first, and SetUp then replaces the canvas, image and button pointers.
        Engine::Get().Reset();
        SetUp();
        c.block(button);
        Press(over);
        Release(over);
        EXPECT_EQ(clicks, 0) << c.name;
    }
}

TEST_F(UiEventsTest, ReleasingOverAnotherButtonClicksNeither) {
    // 600 units are 300 pixels, far more than the 100 pixel height of the buttons, so the two do
    // not overlap.
    UiImage* other = MakeImage(canvas, "Other", {0.5f, 0.5f}, {0, -600}, {400, 200});
    int otherClicks = 0;
    other->gameObject().AddComponent<Button>()->onClick.Subscribe([&] { ++otherClicks; });
    Press(over);
    // Taking the position from the object avoids having to know which way y runs between canvas
    // and screen.
    Release(CentreOf(&other->gameObject()));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(otherClicks, 0);
}

TEST_F(UiEventsTest, ALabelOnTheButtonPassesTheClickToIt) {
    GameObject* label =
        MakeElement(&image->gameObject(), "Label", {0.5f, 0.5f}, {0, 0}, {300, 100});
    // With raycastTarget on, the label itself is what the pointer hits, so the click must find its
    // way from there to the button on the parent object.
    label->AddComponent<Text>()->raycastTarget = true;
    Press(over);
    Release(over);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventsTest, TheTopmostElementTakesTheClick) {
    // A panel over the button in a canvas sorted above it swallows the press.
    GameObject* top = MakeCanvas("Popup", 10);
    // 1080 x 1920 units cover the whole screen, so the press cannot miss the blocker.
    UiImage* blocker =
        MakeImage(top, "Blocker", {0.5f, 0.5f}, {0, 0}, {1080, 1920}, Color::Clear());
    Press(over);
    Release(over);
    EXPECT_EQ(clicks, 0) << "a transparent blocker still catches the pointer";

    blocker->raycastTarget = false;
    Press(over);
    Release(over);
    // The count was not cleared, so this one click comes from the second press alone.
    EXPECT_EQ(clicks, 1);

    // Within one canvas the later sibling is on top.
    blocker->raycastTarget = true;
    // The blocker catches the pointer again, so its canvas is lowered from 10 to leave the cover
    // as the element under test.
    top->GetComponent<Canvas>()->SetSortingOrder(-1);
    // 50 x 50 pixels around the centre: smaller than the button, but enough to lie under the
    // pointer.
    MakeImage(canvas, "Cover", {0.5f, 0.5f}, {0, 0}, {100, 100});
    clicks = 0;
    Press(over);
    Release(over);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEventsTest, PointerOverUi) {
    struct Case {
        const char* name;
        // Takes the whole fixture, so that a case can change the canvas or the image, or use
        // PutInMask directly.
        void (*setup)(UiEventsTest&);
        Vector2 pointer;
        bool expected;
    };
    const Case cases[] = {
        {"over the button", [](UiEventsTest&) {}, {270, 480}, true},
        {"over empty canvas", [](UiEventsTest&) {}, {270, 100}, false},
        {"raycast target off",
         [](UiEventsTest& t) { t.image->raycastTarget = false; },
         {270, 480},
         false},
        {"group blocks no raycasts",
         [](UiEventsTest& t) { t.canvas->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         {270, 480},
         false},
        {"group faded out but blocking",
         [](UiEventsTest& t) { t.canvas->AddComponent<CanvasGroup>()->alpha = 0; },
         {270, 480},
         true},
        {"canvas inactive", [](UiEventsTest& t) { t.canvas->SetActive(false); }, {270, 480}, false},
        {"canvas disabled",
         [](UiEventsTest& t) { t.canvas->GetComponent<Canvas>()->SetEnabled(false); },
         {270, 480},
         false},
        {"inside a mask", &UiEventsTest::PutInMask, {200, 480}, true},
        {"masked off", &UiEventsTest::PutInMask, {350, 480}, false},
    };
    // Only the pointer moves here; being over an element must not depend on a press. The scene is
    // rebuilt because groups, masks and switched-off parts would carry over. In the mask cases x =
    // 200 lies in the visible strip 170..220, while x = 350 is within the button's bounds but
    // clipped.
    for (const Case& c : cases) {
        Engine::Get().Reset();
        SetUp();
        c.setup(*this);
        MoveTo(c.pointer);
        EXPECT_EQ(EventSystem::IsPointerOverGameObject(), c.expected) << c.name;
    }
}

TEST_F(UiEventsTest, SelectedObjectIsTheLastPressedSelectable) {
    EXPECT_FALSE(UiEvents::selectedObject());
    Press(over);
    // Read before the release: selection follows the press and does not wait for a complete click.
    EXPECT_EQ(UiEvents::selectedObject().get(), &button->gameObject());
    Release(over);
    EXPECT_EQ(UiEvents::selectedObject().get(), &button->gameObject()) << "kept after the release";
    // A press on empty space clears the selection; it does not keep the last button.
    Press(elsewhere);
    Release(elsewhere);
    EXPECT_FALSE(UiEvents::selectedObject());
    Press(over);
    Release(over);
    // The button is selected again first, so the empty result below comes from its destruction and
    // not from the press elsewhere.
    Destroy(&button->gameObject());
    Frames(1);
    EXPECT_FALSE(UiEvents::selectedObject()) << "reads as none once the object is gone";
}

TEST_F(UiEventsTest, ButtonShowsItsStateAsATint) {
    EXPECT_EQ(image->stateTint(), button->colors.normal);
    MoveTo(over);
    EXPECT_EQ(image->stateTint(), button->colors.highlighted);
    Press(over);
    EXPECT_EQ(image->stateTint(), button->colors.pressed);
    Release(over);
    // The pointer still rests on the button, so the disabled colour has to win over the
    // highlighted one.
    button->interactable = false;
    Frames(1);
    EXPECT_EQ(image->stateTint(), button->colors.disabled);
}

TEST_F(UiEventsTest, SpriteSwapShowsEachStatesPicture) {
    image->sprite = "button/up";
    button->transition = Selectable::Transition::SpriteSwap;
    button->highlightedSprite = "button/hover";
    button->pressedSprite = "button/down";
    button->disabledSprite = "button/off";
    Frames(1);
    EXPECT_EQ(image->overrideSprite, "");
    MoveTo(over);
    EXPECT_EQ(image->overrideSprite, "button/hover");
    Press(over);
    EXPECT_EQ(image->overrideSprite, "button/down");
    // The button is still held, but its pressed look depends on the pointer being over it as well.
    MoveTo(elsewhere);  // still held, but off the button
    EXPECT_EQ(image->overrideSprite, "");
    Release(elsewhere);
    button->interactable = false;
    Frames(1);
    EXPECT_EQ(image->overrideSprite, "button/off");
    // Checked in the disabled state, where the tint transition would have coloured the image.
    EXPECT_EQ(image->stateTint(), Color::White()) << "no tint with sprite swap";
}

// Builds a slider by hand from a track, a fill and a handle, each moving part inside an area
// stretched over the track. Anchors within those areas are therefore fractions of the track, the
// same scale as the slider's normalized value. Every change event is recorded in order, so tests
// can check how many were sent as well as their values.
class SliderTest : public test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* canvas = MakeCanvas("Canvas");
        // The track: 800 units wide at the centre, 400 pixels on screen from x = 70 to 470.
        GameObject* root = MakeElement(canvas, "Volume", {0.5f, 0.5f}, {0, 0}, {800, 60});
        root->AddComponent<UiImage>();
        slider = root->AddComponent<Slider>();
        GameObject* fillArea = MakeElement(root, "Fill Area", {0, 0}, {0, 0}, {0, 0});
        fillArea->GetComponent<RectTransform>()->StretchToParent();
        GameObject* fill = MakeElement(fillArea, "Fill", {0, 0}, {0, 0}, {0, 0});
        fill->AddComponent<UiImage>();
        slider->fillRect = fill->GetComponent<RectTransform>();
        slider->fillRect->StretchToParent();
        GameObject* slideArea = MakeElement(root, "Handle Slide Area", {0, 0}, {0, 0}, {0, 0});
        slideArea->GetComponent<RectTransform>()->StretchToParent();
        GameObject* handle = MakeElement(slideArea, "Handle", {0, 0}, {0, 0}, {40, 0});
        // Both anchors share one x, so the handle keeps its 40 unit width while its height follows
        // the area. With the pivot in the middle, its centre sits on the anchor.
        handle->GetComponent<RectTransform>()->SetAnchors({0, 0}, {0, 1});
        handle->GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
        handle->AddComponent<UiImage>();
        slider->handleRect = handle->GetComponent<RectTransform>();
        slider->onValueChanged.Subscribe([this](float v) { changes.push_back(v); });
        Frames(1);
    }
    // Turns a fraction of the track into a screen point: 0.75 gives x = 370. Fractions outside
    // 0..1 are allowed and lie beyond the ends, so -1 gives x = -330.
    static Vector2 Along(float t) { return {70 + 400 * t, 480}; }
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, PressJumpsToThePointerAndDragFollows) {
    Press(Along(0.75f));
    EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
    EXPECT_NEAR(slider->fillRect->anchorMax().x, 0.75f, 0.01f);
    EXPECT_NEAR(CentreOf(&slider->handleRect->gameObject()).x, Along(0.75f).x, 0.5f)
        << "the handle sits under the pointer";
    MoveTo(Along(0.25f));
    EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
    MoveTo(Along(-1.0f));  // past the end: clamped
    // Exact, unlike the checks above: clamping must land on the minimum itself, not near it.
    EXPECT_EQ(slider->value(), 0.0f);
    Release(Along(-1.0f));
    // One event each for 0.75, 0.25 and 0; the release at the same point adds none.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes.back(), 0.0f);
    // Moving after the release changes nothing.
    MoveTo(Along(0.5f));
    EXPECT_EQ(slider->value(), 0.0f);
}

TEST_F(SliderTest, ValuesAreClampedAndRounded) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected, normalized;
    };
    const Case cases[] = {
        {0, 1, false, 0.3f, 0.3f, 0.3f},    {0, 1, false, 2.0f, 1.0f, 1.0f},
        {0, 10, true, 7.5f, 8.0f, 0.8f},    {0, 10, true, -3.0f, 0.0f, 0.0f},
        {5, 15, false, 10.0f, 10.0f, 0.5f},
    };
    for (const Case& c : cases) {
        // The range and rounding are set before the value, since SetValue limits by them. With
        // 0..10 in whole numbers, 7.5 becomes 8 and the fill ends at 0.8; with 5..15, the value 10
        // is (10 - 5) / 10 = 0.5 of the way.
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.set;
        EXPECT_NEAR(slider->normalizedValue(), c.normalized, 1e-5f) << c.set;
        // No frame is run in between, so the fill must already have moved when SetValue returns.
        EXPECT_NEAR(slider->fillRect->anchorMax().x, c.normalized, 1e-5f) << c.set;
    }
    changes.clear();
    // The range is still 5..15 from the last case, so 7 is kept as it is. The loud set that
    // follows finds the value unchanged and sends nothing.
    slider->SetValueWithoutNotify(7);
    slider->SetValue(7);
    EXPECT_EQ(slider->value(), 7.0f);
    EXPECT_TRUE(changes.empty()) << "a quiet set, then no change";
}

TEST_F(SliderTest, WholeNumbersSnapWhileDragging) {
    slider->maxValue = 4;
    slider->wholeNumbers = true;
    Press(Along(0.6f));  // 2.4 -> 2
    EXPECT_EQ(slider->value(), 2.0f);
    MoveTo(Along(0.65f));  // 2.6 -> 3
    EXPECT_EQ(slider->value(), 3.0f);
    MoveTo(Along(0.7f));  // 2.8 -> 3: no new event
    Release(Along(0.7f));
    // Three pointer positions give two events, and these carry the snapped values, not the raw 2.4
    // and 2.6.
    EXPECT_EQ(changes, (std::vector<float>{2.0f, 3.0f}));
}

}  // namespace
}  // namespace ark
