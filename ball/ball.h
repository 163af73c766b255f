#pragma once
// The component of every ball scene object: the balls resting in the grid, the ball in the
// launcher, balls in flight and balls falling away.
//
// A ball has one of two roles. A grid ball occupies a cell; its component is disabled, so it
// only acts when other code calls it. A shot ball waits in the launcher or flies; its
// component is enabled and runs the flight control.
//
// This file holds the record, the set-up, kind and power-up switching, attachments, the two
// class-wide events and the small queries. Flight, contact and snapping, matching and
// destruction are added to this class by the flight and matching code.
#include "items/item_enums.h"
#include "items/item_kind.h"
#include "items/item_kind_holder.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/sequence.h"
#include "platform/sprite_renderer.h"
#include "progress/boost_type.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class Square;

namespace ark {
class Animation;
class GameObject;
}  // namespace ark

class Ball final : public ark::Component, public ItemKindHolder {
  public:
    /// Handlers of OnThrew.
    using ThrowAction = ark::Event<>;
    /// Handlers of OnBallDestroy, called with the destroyed ball's colour.
    using OnDestroyAction = ark::Event<ItemColor>;

    /// Raised by every launch.
    static inline ThrowAction OnThrew;
    /// Raised when the destruction of a ball really starts, with the ball's colour.
    static inline OnDestroyAction OnBallDestroy;
    /// The class-wide state as a fresh process has it: no listeners.
    static void ResetState() {
        OnThrew.Clear();
        OnBallDestroy.Clear();
    }

    /// The name of the grid container every ball is parented to when it rests in the grid.
    static constexpr const char* kBallParentName = "-Ball";
    /// The clip cubs play now and then.
    static constexpr const char* kCubIdleClip = "animal_idle";
    /// The packaged effect attached to a rainbow ball.
    static constexpr const char* kRainbowEffect = "Particles/Rainbow";
    /// Where the position of a chosen free cell starts: below anything the snap rule can see.
    static constexpr ark::Vector3 kNoMeshPos{-1000, -1000, -10};

    // ---- the record, in declaration order ----------------------------------------------------
    /// Pictures of boosted balls; element 0 is the rainbow look (template).
    std::vector<std::string> boosts;
    /// The ball counts for the level target.
    bool isTarget = false;
    /// After launch: the unit aim direction.
    ark::Vector2 speed{250, 250};
    /// The current kind, an entry of the catalogue. Assign it only through itemKind(value).
    const ::ItemKind* ItemKind = nullptr;
    /// Aim point while flying; zero when not flying.
    ark::Vector3 target{};
    /// Pointer position in world units when the touch was released.
    ark::Vector2 worldPos{};
    /// The ball is in flight.
    bool setTarget = false;
    /// The cell the ball occupies; set by the cell.
    ark::Handle<Square> square;
    /// From the stop until a free cell has been chosen.
    bool findMesh = false;
    /// Position at the start of the launch.
    ark::Vector3 dropTarget{};
    /// The ball is the loaded shot.
    bool newBall = false;
    float mTouchOffsetX = 0, mTouchOffsetY = 0, xOffset = 0, yOffset = 0;
    /// A free cell was chosen; the next physics step moves the ball onto it.
    bool stopedBall = false;
    /// Placing the ball into a cell leaves its drawing order and collider alone.
    bool NotSorting = false;
    /// Balls to destroy when a fire-ball stops.
    std::vector<ark::Handle<Ball>> fireballArray;
    ark::Handle<ark::BoxCollider2D> m_boxCollider2d;
    ark::Handle<ark::CircleCollider2D> m_circleCollider2d;
    ark::Handle<ark::SpriteRenderer> m_spriteRenderer;
    /// Up to kMaxNearBalls neighbouring grid balls: those whose collider meets the circle of
    /// kNearRadius around the ball.
    std::vector<ark::Handle<Ball>> nearBalls;
    static constexpr float kNearRadius = 0.5f;
    static constexpr size_t kMaxNearBalls = 8;
    /// The grid container "-Ball", found before the first frame.
    ark::Handle<ark::GameObject> Meshes;
    float bottomBorder = 0, topBorder = 0, leftBorder = 0, rightBorder = 0, gameOverBorder = 0;
    /// Copy of the round controller's pause flag.
    bool isPaused = false;
    /// Position of the chosen free cell.
    ark::Vector3 meshPos = kNoMeshPos;
    /// The ball has been cut loose and falls.
    bool falling = false;
    /// Fire-ball mode (template); no rule sets it.
    bool fireBall = false;
    /// Guard against a repeated side bounce.
    bool touchedSide = false;
    /// Where the ball was when the current physics step began (flight only).
    ark::Vector2 stepStart{};
    /// How many more balls a fire-ball may pass through.
    int fireBallLimit = 10;
    bool launched = false;
    /// The hit wobble is running on this ball.
    bool animStarted = false;
    /// The grid ball the aiming line ended on.
    ark::Handle<Ball> targetBall;
    ark::Handle<ark::Rigidbody2D> rb;
    /// Plays kCubIdleClip for cubs (template).
    ark::Handle<ark::Animation> anim;
    bool touchBegin = false;
    /// The aiming line touched a side wall before reaching targetBall.
    bool touchTheBorder = false;
    /// Index of this ball within a TRIPLE shot: 0 main, 1 and 2 the side balls.
    int num = 0;
    /// Rainbow ball: matches any colour.
    bool colorBoost = false;
    /// The ball touched a black hole in flight.
    bool blackHole = false;
    /// The attachment objects made for this ball; destroyed ones stay in the list.
    std::vector<ark::Handle<ark::GameObject>> attachmentList;
    // Effect templates used by the power-up effects (template paths).
    std::string LeafEffect, fireEffect, waterEffect, rocketEffect, acidBallEffect;
    /// The power-up of this ball has been executed.
    bool executed = false;
    /// Multiplier of the kind's score in the score popup.
    int scoreCombo = 1;
    /// Destruction has started; further destroy calls are ignored.
    bool destroyStarted = false;
    /// Suppresses the standard burst effect on destruction.
    bool disableBasicExplosion = false;

    // ---- lifecycle ---------------------------------------------------------------------------
    /// On creation: looks up the ball's own colliders and sprite renderer.
    void Awake() override;
    /// Before the first frame: start positions, grid container, body, border copies.
    void Start() override;
    /// When the ball is removed. The centre ball of a rounded level counts for its target.
    void OnDestroy() override;

    // ---- set-up ------------------------------------------------------------------------------
    /// Prepares a shot ball (`newball`) or a grid ball of map row `row` with kind `kind`.
    void SetupBall(bool newball, int row, const ::ItemKind* kind);

    // ---- properties --------------------------------------------------------------------------
    const ::ItemKind* itemKind() const { return ItemKind; }
    /// Switches the kind: the old kind's destruction effect, the new picture, the cub idle
    /// animation, the attachment; the ball is shown again. nullptr changes nothing.
    void itemKind(const ::ItemKind* value);

    bool Destroyed() const { return destroyed; }
    /// true hides the ball (collider, picture, attachments); false brings back the collider
    /// and, with an attachment drawn over or behind it, the picture.
    void Destroyed(bool value);

    Powerups PowerUp() const { return powerUp; }
    /// Gives the ball a power-up and the Extra kind that carries it (if the catalogue has one).
    void PowerUp(Powerups value);
    /// The same as PowerUp(value).
    void SetPower(Powerups powerup);
    /// Turns the ball into a rainbow ball (ColorBallBoost); every boost tags it "Ball".
    void SetBoost(BoostType boostType);

    // ---- colliders and attachments -----------------------------------------------------------
    /// Widens the box collider of a ball in an outer cell towards the wall.
    void SetupCollider();
    /// Adds the current kind's attachment unless one of that name exists.
    void AddAttachment();
    bool IsAttachmentExist(const std::string& attachmentName) const;
    /// Brings every attachment (and its direct children) in front of the ball.
    void SetOrderAttachments();
    void DestroyAttachments();
    /// Hides every sprite of the ball and of its subtree.
    void HideBallAndAttachments();
    /// Makes a copy of the current kind's destruction effect at the ball.
    void SetOnDestroyEffectTemplate();

    // ---- queries -----------------------------------------------------------------------------
    /// True when this ball is a rainbow ball or `ball`'s colour is `color`.
    bool ColorComparision(const Ball* ball, ItemColor color) const;
    /// The text colour of this ball's score popup.
    ark::Color GetScoreColor() const;
    /// Lights and clouds next to the ball react while the round is being played.
    void FindLight(ark::GameObject* activatedByBall);
    /// Idle animation of cubs: now and then plays kCubIdleClip until the ball is destroyed.
    ark::Sequence Cub_idle();

    // ---- matching and destruction (ball_matching.cpp) ----------------------------------------
    /// Runs the group search from this ball; afterwards the round controller drops the balls
    /// that are cut off.
    void DestroyMatchColors();
    /// The group search: collects this ball's colour group and hands a group of three (two for
    /// a rainbow ball) to the round controller's group destruction; `callback` runs when the
    /// group is gone, or at once when there is none.
    void checkNearestColor(std::function<void()> callback);
    /// Every ball tagged "Ball" of kind Simple or Cub whose colour matches (any colour for a
    /// rainbow searcher).
    std::vector<ark::GameObject*> FindBallsByColor(ItemColor color) const;
    /// One flood step of the group search from this ball.
    void checkNextNearestColor(std::vector<ark::Handle<Ball>>& b, int counter);
    /// Destroys this ball, or lets an Unbreakable or a shell with a next kind survive (unless
    /// `destroyAnyway`). A power-up listed in `disablePower` is not released.
    void destroy(bool destroyAnyway = false, std::vector<Powerups> disablePower = {},
                 std::function<void()> callback = nullptr);
    /// A copy of the burst "Particles/" + `effect` at the ball, in front of it.
    void ExplEffect(const std::string& effect);
    /// Adds `value` to the round score and, when popups are on, shows it at `pos`.
    void PopupScore(int value, ark::Vector3 pos);
    /// Swells the ball a little and bursts an effect at it; the ball stays.
    ark::Sequence explode();
    /// Rebuilds nearBalls: up to 8 grid balls within 0.5.
    void connectNearBalls();
    /// The list connectNearBalls would make now, without storing it.
    std::vector<ark::Handle<Ball>> NearBallsNow() const;
    /// Whether this ball hangs from the top (or the centre ball), walking nearBalls depth
    /// first; `b` collects the balls visited.
    bool checkNearestBall(std::vector<ark::Handle<Ball>>& b);
    static bool findInArray(const std::vector<ark::Handle<Ball>>& b, const Ball* destObj);
    /// Appends the entries of `b` missing from `b2` to `b2` and returns `b2`.
    static std::vector<ark::Handle<Ball>>& addFrom(const std::vector<ark::Handle<Ball>>& b,
                                                   std::vector<ark::Handle<Ball>>& b2);
    /// The Ball of an object, or nullptr. Found by its exact type (Ball is final), which the
    /// field-wide searches can afford for every ball where GetComponent's casts cost too much.
    static Ball* Of(const ark::GameObject& object);

    // ---- special balls (ball_powerups.cpp) ----------------------------------------------------
    /// Releases the ball's power-up once: asks the round controller for its area effect and
    /// runs `callback` when that effect has finished (at once for a power-up without one, or
    /// one already released). Without a round controller nothing happens.
    void ExecutePowerup(std::function<void()> callback);
    /// Releases this ball's power-up and, for a plain ball, those of the power-up balls next to
    /// it; `callback` then runs once per neighbour set off, or once when there is none.
    void ExecutPowerupsAround(std::function<void()> callback);
    /// The ball a WATER power-up starts its line from: the ball this one hit when it has just
    /// landed, else (or when that cell is empty) the ball in this ball's own cell.
    Ball* WaterStart();
    /// The balls already wobbling in one spread (the round controller's animTable).
    using AnimTable = std::vector<ark::Handle<ark::GameObject>>;
    /// Fires when a ball has snapped into the grid: spreads the hit wobble from this ball to
    /// the touching balls not yet in `animTable`, admitting at most 50 balls.
    void PlayHitAnim(ark::Vector3 newBallPos, AnimTable& animTable);
    /// Starts this ball's wobble away from `newBallPos` and spreads it further.
    void PlayHitAnimCorStart(ark::Vector3 newBallPos, float force, AnimTable& animTable);
    /// One ball's wobble: out from `newBallPos` and back; the table is only used at once.
    ark::Sequence PlayHitAnimCor(ark::Vector3 newBallPos, float force, AnimTable& animTable);
    /// Opens the shells next to this ball; a rainbow ball then goes itself.
    void CheckNearBreakable();
    /// Removes one shell: the ball takes its next kind, or goes when it has none.
    void OpenBreakableBall();
    /// The same as OpenBreakableBall, for scene animations that open a shell themselves.
    void PrepareOpenBreakableBall();
    /// Replaces every grid ball touching this one (and this one) by a plain ball of a random
    /// level colour.
    void changeNearestColor();
    /// A rescued pet counts for the target and flies to the target icon, then goes.
    ark::Sequence FlyToTarget();

    // ---- flight, contact and snapping (ball_flight.cpp) --------------------------------------
    /// A shot ball keeps its speed between these (units per second).
    static constexpr float kMinFlightSpeed = 15, kMaxFlightSpeed = 20;
    /// How far the snap search reaches before the ball is given up as one that cannot be
    /// placed (three cell widths).
    static constexpr float kMaxSnapRadius = 2.0f;

    /// Every frame, shot balls only: a released touch may launch the loaded ball; a ball far
    /// below or above the field is removed or stopped.
    void Update() override;
    /// Every physics step, shot balls only: moves a ball onto its chosen cell, keeps the
    /// speed, bounces off the side walls.
    void FixedUpdate() override;
    /// Contacts of a flying ball: it stops on its target ball or on the top wall.
    void OnTriggerEnter2D(ark::Collider2D* other) override;
    void OnCollisionEnter2D(const ark::Collision2D& collision) override;

    /// The speed control of one physics step: a velocity faster than kMaxFlightSpeed or slower
    /// than kMinFlightSpeed (but moving) is scaled into the band, then a vertical speed
    /// strictly between 0 and 1.5 becomes 1.7. A zero velocity is left alone.
    static ark::Vector2 ControlledVelocity(ark::Vector2 velocity);

    /// Launches the ball towards `worldPos` (or straight at `targetBall_` when the line did
    /// not touch a wall). `loseMove` takes one move; the side balls of a triple shot cost none.
    void StartBall(ark::Vector3 worldPos, Ball* targetBall_, bool touchTheBorder_, bool loseMove);
    /// While the ball flies: switches on the cells around the ball it is heading for, so the
    /// snap search finds free cells there.
    ark::Sequence DetectSquare(ark::Vector2 dir);
    /// The bottom stop and the side-wall bounce of one physics step in flight.
    void triggerEnter();
    /// Mirrors the horizontal motion; after a predicted bounce heads for the target ball.
    void SwitchVelocity();
    /// Clears the side-bounce guard.
    void CanceltouchedSide();
    /// Ends the flight; with `pulltoMesh` the ball is then snapped into a free cell.
    void StopBall(bool pulltoMesh, ark::GameObject* otherBall);
    /// Snaps the stopped ball into the highest free cell near it and hands over to matching;
    /// `callback` runs at the end.
    ark::Sequence pullToMesh(ark::Handle<ark::GameObject> otherBall,
                             std::function<void()> callback);
    /// The snap rule for one candidate cell collider: returns the cell to hold.
    Square* SetMesh(ark::Collider2D* obj, Square* busyMesh);
    /// After the snap: matching, then the power-ups around and the shells next to the ball.
    void AfterStopBall();
    /// Removes this grid ball when it overlaps a border object or a shot ball.
    void CheckBallCrossedBorder();
    /// Throws a leftover launcher ball upwards after a win; it goes 0.6 s later.
    void PushBallAFterWin();
    ark::Sequence WaitDestroy();
    /// Lets a ball cut loose from the grid drop under gravity (towards the pots).
    void StartFall();
    /// StartFall on each ball of a cluster cut loose, in order; balls already falling are
    /// left as they are.
    static void StartFalling(std::span<Ball* const> balls);
    /// While the ball falls: mirrors its sideways motion at the side walls, which falling
    /// balls pass through, so that it always lands in a pot.
    ark::Sequence FallInsideWalls();
    /// Waits 2 s, then allows launches again (for scene animations).
    ark::Sequence AllowLaunchBall();

    // ---- ItemKindHolder (used by ColorManager) -----------------------------------------------
    const ::ItemKind* GetItemKind() const override { return ItemKind; }
    void SetItemKind(const ::ItemKind& kind) override { itemKind(&kind); }
    void ShowKindSprite() override;
    void RemoveAttachments() override { DestroyAttachments(); }

  private:
    /// StartFall once the ball's tag and parent have changed.
    void BeginFall();

    bool destroyed = false;
    Powerups powerUp = Powerups::NONE;
    ark::Coroutine cubIdle_;
};
