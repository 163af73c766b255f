/*
 * Keeps a ball's kind, picture, attachments and colliders in step, and answers small questions
 * about colour and neighbours. Awake fills the component handles that nearly all the rest works
 * through, SetupBall then gives the ball its launcher or grid role, and Start copies the playfield
 * borders. A change of look runs through itemKind, which PowerUp also uses: old effect, new
 * picture, idle sequence, attachment, and finally Destroyed(false) to show the ball. ItemKind,
 * attachmentList and the destroyed flag are the shared state, and the order of these steps decides
 * which sprite ends up visible.
 */
#include "ball/ball.h"

#include "grid/creator_ball.h"
#include "grid/square.h"
#include "items/color_manager.h"
#include "items/level_editor_base.h"
#include "level/level_data.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/crash_reports.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "round/round_controller_link.h"
#include "scenes/layers.h"

#include <algorithm>
#include <string>

namespace {

ark::SpriteRenderer* SpriteOf(ark::GameObject* object) {
    return object ? object->GetComponent<ark::SpriteRenderer>() : nullptr;
}

}  // namespace

// ---- lifecycle -------------------------------------------------------------------------------

void Ball::Awake() {
    // SetupBall, itemKind and Destroyed test these handles and skip the step when one is empty, so
    // a call made before this lookup would silently leave colliders or picture unchanged.
    m_boxCollider2d = GetComponent<ark::BoxCollider2D>();
    m_circleCollider2d = GetComponent<ark::CircleCollider2D>();
    m_spriteRenderer = GetComponent<ark::SpriteRenderer>();
    // A clip player already assigned is kept; the ball's own component is only the fallback.
    if (!anim) anim = GetComponent<ark::Animation>();
}

void Ball::Start() {
    meshPos = kNoMeshPos;
    dropTarget = transform().position();
    Meshes = ark::GameObject::Find(kBallParentName);
    rb = GetComponent<ark::Rigidbody2D>();
    RoundControllerLink* round = RoundControllerLink::Current();
    if (!round) {
        // Without a controller the borders stay 0 and isPaused stays false, while the start
        // positions, container and body above are already set.
        ark::CrashReports::RecordNonFatal(
            "NullReferenceException",
            "Ball.Start() - mainscript.Instance was null, ensure the instance is valid before "
            "trying to access it");
        return;
    }
    const PlayfieldBorders borders = round->Borders();
    bottomBorder = borders.bottomBorder;
    topBorder = borders.topBorder;
    leftBorder = borders.leftBorder;
    rightBorder = borders.rightBorder;
    gameOverBorder = borders.gameOverBorder;
    // The borders and this flag are copies taken at this moment; a later change in the controller
    // does not reach them by itself.
    isPaused = round->IsPaused();
}

// The count depends on the object's removal: Destroyed(true) only hides a ball and adds nothing to
// the target.
void Ball::OnDestroy() {
    // A rounded level is complete once its centre ball is gone.
    if (ItemKind && ItemKind->itemType == ItemTypes::centerball &&
        LevelData::GetTarget() == TargetType::Round)
        LevelData::AddTargetCount(1);
}

// ---- set-up ----------------------------------------------------------------------------------

void Ball::SetupBall(bool newball, int row, const ::ItemKind* kind) {
    // `row` and `kind` matter only for a grid ball. `kind` is read just to recognise a cub; it is
    // not assigned here, so the picture still has to come from itemKind.
    if (newball) {
        gameObject().SetLayer(GameLayers::NewBall);
        SetEnabled(true);
        if (ark::Camera* camera = ark::Camera::main())
            transform().SetParent(&camera->gameObject().transform(), true);
        // A ball set up twice keeps its one body.
        ark::Rigidbody2D* body = GetComponent<ark::Rigidbody2D>();
        if (!body) body = gameObject().AddComponent<ark::Rigidbody2D>();
        body->SetInterpolation(ark::RigidbodyInterpolation2D::Interpolate);
        // Without gravity the ball rests in the launcher and flies in a straight line.
        body->SetGravityScale(0);
        rb = body;
        if (ark::CircleCollider2D* circle = m_circleCollider2d.get()) circle->SetEnabled(false);
        return;
    }
    SetEnabled(false);
    ark::log::Debug("new ball: " + gameObject().tag());
    const bool topRowTarget = row == 0 && LevelData::GetTarget() == TargetType::Top;
    const bool cub = kind && kind->itemType == ItemTypes::Cub;
    // The flag is only ever raised here, so a second set-up with another row or kind does not
    // clear it.
    if (topRowTarget || cub) isTarget = true;
    if (ark::BoxCollider2D* box = m_boxCollider2d.get()) {
        // This undoes any widening by SetupCollider, which therefore has to run after the set-up.
        box->SetOffset({0, 0});
        box->SetSize({0.65f, 0.65f});
    }
}

// ---- properties ------------------------------------------------------------------------------

void Ball::itemKind(const ::ItemKind* value) {
    if (!value) return;
    // Must come before ItemKind is replaced, because it reads the current kind: the burst belongs
    // to the kind being left. On the first assignment ItemKind is still null and nothing bursts.
    SetOnDestroyEffectTemplate();
    if (ark::SpriteRenderer* sprite = m_spriteRenderer.get()) {
        sprite->SetSprite(value->sprite);
        // With an attachment the picture is not switched on yet; whether it shows depends on how
        // the attachment is applied, which AddAttachment and Destroyed(false) settle below.
        if (!sprite->enabled() && value->attachment.empty()) sprite->SetEnabled(true);
    }
    ItemKind = value;
    // One idle sequence per cub; a ball that stops being a cub stops playing the pet's clip.
    if (cubIdle_) StopCoroutine(cubIdle_);
    cubIdle_ = {};
    if (value->itemType == ItemTypes::Cub) cubIdle_ = StartCoroutine(Cub_idle());
    AddAttachment();
    // Has to follow AddAttachment, since it looks at the new kind and at attachmentList to decide
    // whether the picture shows.
    Destroyed(false);
}

void Ball::Destroyed(bool value) {
    ark::BoxCollider2D* box = m_boxCollider2d.get();
    ark::SpriteRenderer* sprite = m_spriteRenderer.get();
    if (value) {
        if (box) box->SetEnabled(false);
        if (sprite) sprite->SetEnabled(false);
        DestroyAttachments();
    } else {
        if (box) box->SetEnabled(true);
        // A non-empty list is enough here, even if its objects are already gone, because entries
        // are not removed. With an empty list the picture stays as it was, so a hidden plain ball
        // gets it back through itemKind, not through this call alone. A Replace attachment stands
        // in for the picture, which stays hidden.
        if (sprite && !attachmentList.empty() && ItemKind &&
            ItemKind->applyingAttachment != ApplyingAttachmentTypes::Replace)
            sprite->SetEnabled(true);
    }
    destroyed = value;
}

void Ball::PowerUp(Powerups value) {
    powerUp = value;
    if (LevelEditorBase* settings = LevelEditorBase::THIS.get())
        // A ball that already has the kind (a power-up ball of the level) keeps it: setting it
        // again would burst the kind's effect at the ball as the level appears.
        if (const ::ItemKind* kind = settings->GetPowerupKind(value); kind && kind != ItemKind)
            itemKind(kind);
    // Covers the case where itemKind was not called; after a kind change the attachment already
    // exists under its name and this adds no second one.
    AddAttachment();
}

void Ball::SetPower(Powerups powerup) {
    PowerUp(powerup);
}

void Ball::SetBoost(BoostType boostType) {
    gameObject().SetTag("Ball");
    if (boostType != BoostType::ColorBallBoost) return;
    // If the effect cannot be created, the ball still becomes a rainbow ball below.
    if (ark::GameObject* rainbow = ark::Instantiate(kRainbowEffect, transform().position())) {
        rainbow->transform().SetParent(&transform(), false);
        rainbow->transform().SetLocalPosition({0, 0, -10});
    }
    colorBoost = true;
    // The rainbow picture is painted at ball size, so the ball keeps its size: halving it
    // would also halve its colliders and cut it off from its neighbours.
    if (ark::SpriteRenderer* sprite = m_spriteRenderer.get(); sprite && !boosts.empty())
        sprite->SetSprite(boosts[0]);
}

// ---- colliders and attachments ---------------------------------------------------------------

void Ball::SetupCollider() {
    // Needs the cell to be known, so it does nothing until `square` has been set.
    const Square* cell = square.get();
    ark::BoxCollider2D* box = m_boxCollider2d.get();
    if (!cell || !box) return;
    // The outer cell of a row without shift on the right, and of a shifted row on the left,
    // leave a gap to the wall; the widened collider closes it.
    if (cell->col >= creatorBall::columns - 1 && cell->offset == 0) {
        // Measured from the ball's centre, the box now runs from 0.2 - 0.5 = -0.3 to 0.2 + 0.5 =
        // 0.7. The 0.65 box of SetupBall ran from -0.325 to 0.325, so the inner edge hardly moves
        // and nearly all the extra width faces the wall. The left case mirrors this.
        box->SetOffset({0.2f, 0});
        box->SetSize({1, box->size().y});
    } else if (cell->col == 0 && cell->offset > 0) {
        box->SetOffset({-0.2f, 0});
        box->SetSize({1, box->size().y});
    }
}

void Ball::AddAttachment() {
    if (!ItemKind || ItemKind->attachment.empty()) return;
    const std::string& name = ItemKind->attachment;
    if (IsAttachmentExist(name)) return;
    ark::log::Info(name);
    ark::GameObject* copy = ark::Instantiate(name);
    if (!copy) return;
    attachmentList.emplace_back(copy);
    // IsAttachmentExist compares this name, so without it the next call would add a second copy.
    copy->SetName(name);
    ark::Transform& t = copy->transform();
    t.SetParent(&transform(), false);
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalScale({1, 1, 1});

    ark::SpriteRenderer* own = m_spriteRenderer.get();
    switch (ItemKind->applyingAttachment) {
        case ApplyingAttachmentTypes::Replace:
            if (own) own->SetEnabled(false);
            break;
        case ApplyingAttachmentTypes::Apply:
        case ApplyingAttachmentTypes::Behind:
            if (ark::SpriteRenderer* attached = SpriteOf(copy); attached && own) {
                const int shift =
                    ItemKind->applyingAttachment == ApplyingAttachmentTypes::Apply ? 20 : -20;
                // Orders compare only within one sorting layer, so the layer is copied first. A
                // ball at order 5 gets its attachment at 25 for Apply and at -15 for Behind.
                attached->SetSortingLayerID(own->sortingLayerID());
                attached->SetSortingOrder(own->sortingOrder() + shift);
            }
            break;
    }
}

bool Ball::IsAttachmentExist(const std::string& attachmentName) const {
    return std::any_of(attachmentList.begin(), attachmentList.end(),
                       [&](const ark::Handle<ark::GameObject>& entry) {
                           // One destroyed this frame is still there until the frame ends,
                           // but it is gone for the ball already.
                           const ark::GameObject* object = entry.get();
                           return object && !object->IsDestroying() &&
                                  object->name() == attachmentName;
                       });
}

// Applies one order, the ball's plus 20, to all attachments, including one that AddAttachment had
// placed behind the ball. Only direct children are reached; deeper sprites keep their order.
void Ball::SetOrderAttachments() {
    const ark::SpriteRenderer* own = m_spriteRenderer.get();
    if (!own) return;
    const int order = own->sortingOrder() + 20;
    for (const ark::Handle<ark::GameObject>& entry : attachmentList) {
        ark::GameObject* object = entry.get();
        if (!object) continue;
        if (ark::SpriteRenderer* sprite = SpriteOf(object)) sprite->SetSortingOrder(order);
        for (ark::Transform* child : object->transform().children())
            if (ark::SpriteRenderer* sprite = SpriteOf(&child->gameObject()))
                sprite->SetSortingOrder(order);
    }
}

void Ball::DestroyAttachments() {
    // The entries stay in attachmentList, which is why its readers check each handle before use.
    for (const ark::Handle<ark::GameObject>& entry : attachmentList)
        if (ark::GameObject* object = entry.get()) ark::Destroy(object);
}

void Ball::HideBallAndAttachments() {
    if (isRemoved()) return;
    if (ark::SpriteRenderer* sprite = m_spriteRenderer.get()) sprite->SetEnabled(false);
    for (ark::SpriteRenderer* sprite :
         gameObject().GetComponentsInChildren<ark::SpriteRenderer>(true))
        sprite->SetEnabled(false);
}

void Ball::SetOnDestroyEffectTemplate() {
    if (!ItemKind || ItemKind->onDestroyEffect.empty()) return;
    // The copy is not parented to the ball, so it does not move or vanish with it.
    ark::Instantiate(ItemKind->onDestroyEffect, transform().position(), transform().eulerZ());
}

void Ball::ShowKindSprite() {
    if (ark::SpriteRenderer* sprite = m_spriteRenderer.get(); sprite && ItemKind)
        sprite->SetSprite(ItemKind->sprite);
}

// ---- queries ---------------------------------------------------------------------------------

bool Ball::ColorComparision(const Ball* ball, ItemColor color) const {
    // Tested before `ball`, so a rainbow ball matches even when `ball` is null.
    if (colorBoost) return true;
    return ball && ball->ItemKind && ball->ItemKind->color == color;
}

ark::Color Ball::GetScoreColor() const {
    auto rgb = [](int r, int g, int b) {
        return ark::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1};
    };
    if (!ItemKind) return rgb(255, 0, 0);
    const ItemColor c = ItemKind->color;
    const ItemTypes type = ItemKind->itemType;
    const Powerups power = ItemKind->powerUp;
    // The first match wins, so the order of the tests is part of the result. An Extra kind gets
    // this colour whatever its power-up, and a GREEN kind with FIRE gets green, because FIRE is
    // tested last.
    if (c == ItemColor::RED || type == ItemTypes::Extra) return rgb(255, 61, 130);
    if (c == ItemColor::YELLOW || power == Powerups::TRIPLE) return rgb(254, 205, 36);
    if (c == ItemColor::GREEN || power == Powerups::GROW) return rgb(25, 201, 27);
    if (type == ItemTypes::Breakable || c == ItemColor::BLUE || power == Powerups::WATER)
        return rgb(41, 178, 255);
    if (c == ItemColor::ORANGE) return rgb(255, 90, 4);
    if (c == ItemColor::VIOLET) return rgb(193, 58, 196);
    if (power == Powerups::FIRE) return rgb(255, 90, 4);
    return rgb(255, 0, 0);
}

void Ball::FindLight(ark::GameObject* activatedByBall) {
    RoundControllerLink* round = RoundControllerLink::Current();
    if (!round) return;
    const std::vector<ark::Collider2D*> found = ark::Physics2D::OverlapCircleAll(
        transform().position(), 0.5f, GameLayers::Mask(GameLayers::Ball));
    // Handles, because destroying one object may be followed by others reacting.
    std::vector<ark::Handle<ark::GameObject>> examined;
    // At most ten colliders are examined, in the order the query returns them; with twelve in
    // reach, the last two do not react.
    for (size_t i = 0; i < found.size() && i < 10; ++i)
        examined.emplace_back(&found[i]->gameObject());
    for (const ark::Handle<ark::GameObject>& entry : examined) {
        ark::GameObject* object = entry.get();
        if (!object) continue;
        if (object->CompareTag("light")) {
            // Asked again for each object, since an earlier reaction in this loop may have ended
            // play.
            if (round->IsPlaying()) {
                round->DestroySingle(object, 0.1f);
                round->DestroySingle(activatedByBall, 0.1f);
            }
        } else if (object->CompareTag("cloud")) {
            if (round->IsPlaying())
                if (ColorManager* colors = object->GetComponent<ColorManager>())
                    colors->ChangeRandomColor();
        }
    }
}

ark::Sequence Ball::Cub_idle() {
    for (;;) {
        const int seconds = ark::Random::Range(10, 30);
        co_await ark::WaitForSeconds(static_cast<float>(seconds));
        // Checked only after the wait, so the sequence may outlive the ball's destruction by up to
        // one wait. This order also lets itemKind start it while `destroyed` is still true, as the
        // flag is cleared right afterwards. Once ended, it resumes only through itemKind, not
        // through Destroyed(false).
        if (destroyed) co_return;
        if (ark::Animation* clip = anim.get()) clip->Play(kCubIdleClip);
    }
}
