// Where elements land on screen: canvas scaling, anchors, pivots, offsets, parent scale.
#include "platform/ui.h"
#include "platform/ui_rect_transform.h"
#include "ui/ui_fixture.h"

namespace ark {
namespace {

using UiLayoutTest = test::UiFixture;

void ExpectRect(Rect actual, Rect expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

TEST_F(UiLayoutTest, LayoutScalesWithTheScreen) {
    // The same layout at the reference size, at half of it, and on a wider, shorter screen
    // matched on width: the element keeps its share of the screen width.
    struct Case {
        int w, h;
        Rect topRight, bottomStretch;
    };
    const Case cases[] = {
        {1080, 1920, {1080 - 20 - 100, 1920 - 20 - 100, 100, 100}, {40, 0, 1000, 150}},
        {540, 960, {540 - 10 - 50, 960 - 10 - 50, 50, 50}, {20, 0, 500, 75}},
        {720,
         1000,
         {720 - 13.333f - 66.667f, 1000 - 13.333f - 66.667f, 66.667f, 66.667f},
         {26.667f, 0, 666.667f, 100}},
    };
    for (const Case& c : cases) {
        Engine::Get().Reset();
        Screen::SetSize(c.w, c.h);
        GameObject* canvas = MakeCanvas("Canvas");
        // Pivot at the top right too, so the offset moves it in from the corner.
        GameObject* corner = MakeElement(canvas, "Pause", {1, 1}, {-20, -20}, {100, 100});
        // Anchored along the bottom edge with 40 units kept free on each side.
        GameObject* bar = MakeElement(canvas, "Bar", {0, 0}, {0, 0}, {0, 150});
        auto* rt = bar->GetComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {1, 0});
        rt->SetPivot({0.5f, 0});
        rt->SetSizeDelta({-80, 150});
        ExpectRect(corner->GetComponent<RectTransform>()->screenRect(), c.topRight, "corner");
        ExpectRect(rt->screenRect(), c.bottomStretch, "bar");
    }
}

TEST_F(UiLayoutTest, OffsetsMoveOneCornerAndKeepTheOther) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* rt =
        MakeElement(canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {0, 0})->GetComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0.25f, 0.75f});
    rt->SetSizeDelta({0, 0});
    rt->SetOffsetMin({30, 40});
    rt->SetOffsetMax({-50, -60});
    EXPECT_NEAR(rt->offsetMin().x, 30, 1e-4f);
    EXPECT_NEAR(rt->offsetMin().y, 40, 1e-4f);
    EXPECT_NEAR(rt->offsetMax().x, -50, 1e-4f);
    EXPECT_NEAR(rt->offsetMax().y, -60, 1e-4f);
    // On the 540 x 960 screen (half scale): 15 px in from the left, 20 from the bottom, 25 from
    // the right, 30 from the top.
    ExpectRect(rt->screenRect(), {15, 20, 540 - 15 - 25, 960 - 20 - 30}, "panel");
}

TEST_F(UiLayoutTest, ChildrenFollowTheParentsScaleAndPosition) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeElement(canvas, "Panel", {0.5f, 0.5f}, {100, 0}, {400, 400});
    GameObject* child =
        MakeElement(panel, "Icon", {0, 0}, {0, 0}, {100, 100});  // bottom left corner
    panel->transform().SetLocalScale({2, 2, 1});
    // Panel: centred 50 px right of the screen centre, 400 px square after the scale.
    ExpectRect(panel->GetComponent<RectTransform>()->screenRect(), {120, 280, 400, 400}, "panel");
    ExpectRect(child->GetComponent<RectTransform>()->screenRect(), {120, 280, 100, 100}, "icon");
    EXPECT_TRUE(child->GetComponent<RectTransform>()->ContainsScreenPoint({130, 290}));
    EXPECT_FALSE(child->GetComponent<RectTransform>()->ContainsScreenPoint({230, 290}));

    // Turning the panel a quarter turn about its centre carries the corner icon to the
    // bottom right.
    panel->transform().SetLocalEulerZ(90);
    const Rect turned = child->GetComponent<RectTransform>()->screenRect();
    ExpectRect(turned, {420, 280, 100, 100}, "turned icon");
}

TEST_F(UiLayoutTest, ScreenPointsMapToTheElementsOwnSpace) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* rt = MakeElement(canvas, "Track", {0.5f, 0.5f}, {0, 0}, {800, 60})
                   ->GetComponent<RectTransform>();
    rt->SetPivot({0, 0.5f});
    Vector2 local;
    ASSERT_TRUE(rt->ScreenToLocalPoint({270, 480}, local));
    EXPECT_NEAR(local.x, 0, 1e-3f) << "the pivot is the origin of the element's space";
    ASSERT_TRUE(rt->ScreenToLocalPoint({370, 490}, local));
    EXPECT_NEAR(local.x, 200, 1e-3f);
    EXPECT_NEAR(local.y, 20, 1e-3f);
    const Vector2 back = rt->LocalToScreenPoint(local);
    EXPECT_NEAR(back.x, 370, 1e-3f);
    EXPECT_NEAR(back.y, 490, 1e-3f);

    rt->transform().SetLocalScale({0, 1, 1});
    EXPECT_FALSE(rt->ScreenToLocalPoint({270, 480}, local)) << "no area, no mapping";
}

TEST_F(UiLayoutTest, CanvasesListInDrawingOrder) {
    GameObject* a = MakeCanvas("A", 5);
    GameObject* b = MakeCanvas("B", -2);
    GameObject* c = MakeCanvas("C", 5);
    GameObject* nested = MakeCanvas("Nested", 50);
    nested->transform().SetParent(&b->transform(), false);
    EXPECT_EQ(Canvas::HighestSortingOrder(), 5) << "a nested canvas sorts with its parent";
    nested->GetComponent<Canvas>()->SetOverrideSorting(true);
    EXPECT_EQ(Canvas::HighestSortingOrder(), 50);

    std::vector<Canvas*> order = Canvas::DrawOrder();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(&order[0]->gameObject(), b);
    EXPECT_EQ(&order[1]->gameObject(), a) << "equal orders keep creation order";
    EXPECT_EQ(&order[2]->gameObject(), c);
    EXPECT_EQ(&order[3]->gameObject(), nested);
    EXPECT_FLOAT_EQ(nested->GetComponent<Canvas>()->scaleFactor(), 0.5f);

    nested->SetActive(false);
    a->GetComponent<Canvas>()->SetEnabled(false);
    c->SetActive(false);
    EXPECT_EQ(Canvas::HighestSortingOrder(-100), -2);
    b->SetActive(false);
    EXPECT_EQ(Canvas::HighestSortingOrder(-100), -100);
}

}  // namespace
}  // namespace ark
