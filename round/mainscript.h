#pragma once
// The round controller on the main camera of the game scene: the round's score, combo and
// stars, the per-frame decision whether the round is won or out of moves, the launcher cells
// and the aiming results a launch consumes, the bookkeeping of the move in progress, the
// supply of launcher balls and the swap of the launcher ball with the spare ball.
//
// The destruction and falling sequences live in round/mainscript_destruction.cpp: the group
// destruction one ball per physics step, the falling check that ends every move, the cell
// re-attachment, the black-hole ending of a move and the grid moves.
#include "items/item_enums.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/sequence.h"
#include "round/round_controller_link.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class Ball;
class Square;
class creatorBall;

namespace ark {
class GameObject;
}

class mainscript final : public ark::Component, public RoundControllerLink {
  public:
    using BallList = std::vector<ark::Handle<Ball>>;
    using Callback = std::function<void()>;

    /// The round controller of the current game scene.
    static inline ark::Handle<mainscript> inst;
    static mainscript* Instance() { return inst.get(); }

    /// The round's score: 0 before the first frame; every destroyed ball adds its points.
    static inline int score = 0;
    static int Score() { return score; }
    static void Score(int value) { score = value; }
    /// Adds points; the score stops at the largest int instead of wrapping round.
    static void AddScore(int64_t points) {
        score = static_cast<int>(
            std::clamp<int64_t>(int64_t{score} + points, 0, std::numeric_limits<int>::max()));
    }
    /// While true a released touch never launches and the aiming line is not updated.
    static inline bool StopControl = false;
    /// Where the most recently stopped shot ball came to rest.
    static inline ark::Vector3 lastBall{};
    /// The colours present on the field, keys 0, 1, 2 … in order of discovery
    /// (GetColorsInGame); the builder reads it for new launcher balls.
    static inline std::map<int32_t, ItemColor> colorsDict;
    /// The class-wide state as a fresh process has it (the instance handle reads none once
    /// the engine has removed its object).
    static void ResetState() {
        score = 0;
        StopControl = false;
        lastBall = {};
        colorsDict.clear();
    }

    /// How long the field waits, at least, before the falling check looks for cut-off balls.
    static constexpr float kFallCheckDelay = 0.6f;
    /// Template path of the floating score label.
    static constexpr const char* kPopupScoreTemplate = "Prefabs/PopupScore";

    // ---- level and round ---------------------------------------------------------------------
    /// The level being played: the preference "OpenLevel" (default 1), read on creation.
    int currentLevel = 1;
    /// Stars earned so far, 0 to 3; never decreases during the round.
    int stars = 0;
    /// Successful matches in a row.
    int _ComboCount = 0;
    int ComboCount() const { return _ComboCount; }
    void ComboCount(int value) { _ComboCount = value; }
    /// The field is busy: balls are being destroyed or the level is moving.
    bool block = false;
    /// A GameBlocker sequence is running.
    bool blockCheckStarted = false;
    /// Balls destroyed or dropped during the current move.
    BallList destroyingBalls;
    /// Size of the colour group found by the last match check (repeats included).
    int countOfPreparedToDestroy = 0;
    /// Balls known to hang from the top (or the centre ball) during the falling check. The
    /// check changes it only through AddAnchored, which keeps a set beside it.
    BallList controlArray;
    /// Steps taken by the anchor search of the falling check.
    int arraycounter = 0;
    /// Shots in a row that matched nothing.
    int bounceCounter = 0;
    /// A grid move started by dropUp or dropDown is in progress.
    bool dropingDown = false;
    /// A clock time; once passed it is reset to 0 and the cells are re-attached once (0 = off).
    float dropDownTime = 0;

    // ---- launcher and move in progress -------------------------------------------------------
    ark::Handle<ark::GameObject> boxCatapult;  ///< the launcher cell
    ark::Handle<ark::GameObject> boxFirst;     ///< the next-ball cell
    ark::Handle<ark::GameObject> boxSecond;    ///< the spare cell
    ark::Handle<Ball> lauchingBall;            ///< the ball now in the launcher cell
    /// The ball of the move in progress; none once the move has been resolved.
    ark::Handle<ark::GameObject> newBall;
    /// Set at launch with newBall; cleared when the falling check starts. A touch launches
    /// only while it is none.
    ark::Handle<ark::GameObject> newBall2;
    /// The shot ball that most recently stopped in the grid.
    ark::Handle<Ball> latestLaunchedBall;
    /// The shot ball whose match check is pending.
    ark::Handle<ark::GameObject> checkBall;
    /// Per shot (0 main, 1 and 2 the side balls of a triple): the grid ball the aiming line
    /// ends on, whether the line bounced off a side wall, where it touched the wall, and the
    /// free cell it predicts after touching the top wall.
    std::array<ark::Handle<Ball>, 3> BallOnLine;
    std::array<bool, 3> touchTheBorder{};
    std::array<ark::Vector2, 3> collidingPoints{};
    std::array<ark::Handle<Square>, 3> reverseMesh;
    std::array<ark::Handle<Ball>, 3>& ballOnLine() { return BallOnLine; }
    /// A released touch launches only above this height.
    float lowerLineAngle = -2.5f;
    /// While true a released touch never launches; copied into each new ball.
    bool gameOver = false;
    bool isPaused = false;
    /// The preference "noSound" is 1: this component's own audio is muted.
    bool noSound = false;

    // ---- scene values ------------------------------------------------------------------------
    ark::Handle<ark::GameObject> Balls;      ///< the parent of all grid balls ("-Ball")
    ark::Handle<ark::GameObject> TopBorder;  ///< its height marks the top of the field
    /// The grid builder, found on creation on the scene object "Creator".
    ark::Handle<::creatorBall> creatorBall;
    ark::Handle<ark::GameObject> arrows;  ///< the aiming hint
    int hintLevels = 3;  ///< levels up to this one show the aiming hint at their start
    float hintTime = 3;  ///< seconds the hint stays unless the player aims first
    std::array<ark::Handle<ark::GameObject>, 3> starsObject;  ///< the stars of the score bar
    ark::Handle<ark::GameObject> perfect;                     ///< praise for big destructions
    std::string popupScore = kPopupScoreTemplate;             ///< floating score label template
    std::string fireEffect;                                   ///< fire-burst effect template
    float bottomBorder = 0, topBorder = 0, leftBorder = 0, rightBorder = 0, gameOverBorder = 0;
    /// The balls already playing the hit wobble in the current spread.
    std::vector<ark::Handle<ark::GameObject>> animTable;

    // ---- lifecycle ---------------------------------------------------------------------------
    /// On creation: the first controller becomes Instance (a second one destroys its object),
    /// counts the round, makes sure the player state exists, reads "OpenLevel" and "Sound",
    /// finds the builder and starts the aiming hint.
    void Awake() override;
    /// Before the first frame: score 0, state WaitForPopup, BlockGame listens to every ball
    /// destruction, "Won" = 0.
    void Start() override;
    /// Every frame: the re-attachment clock, the win and out-of-moves checks, the score bar and
    /// the stars.
    void Update() override;
    void OnDestroy() override;

    // ---- the round's progress ----------------------------------------------------------------
    /// Stars for a score against the level's thresholds, never fewer than `current`.
    static int StarsFor(int score, int current);
    /// The score bar's fill for a score: score / the third threshold (0 without thresholds).
    static float ScoreBarValue(int score);

    // ---- the move in progress ----------------------------------------------------------------
    /// Fires when a ball's destruction starts (and when the level scrolls): marks the field
    /// busy and makes sure a GameBlocker run clears the mark once the field has settled. The
    /// colour is not used.
    void BlockGame(int color);
    void BlockGame(ItemColor color) { BlockGame(static_cast<int>(color)); }
    /// A new launcher ball at `position` (a random colour of the field).
    Ball* createFirstBall(ark::Vector3 position);
    /// Recolours the launcher ball when its colour has left the field.
    void SetColorsForNewBall();
    /// Rebuilds colorsDict from the colour balls on the field.
    void GetColorsInGame();
    /// Swaps the launcher ball and the spare ball (the swap button).
    void ChangeBoost();
    /// Gives the launcher ball a power-up (the power-up lamps).
    void SetPower(int powerup);
    /// Waits `sec` seconds and then calls `callback`; with `dowhile` calls it first and then
    /// waits.
    void ExtraTimer(float sec, bool dowhile, Callback callback);
    /// Removes every grid ball that overlaps a border or a shot ball.
    void CheckBallsBorderCross();

    // ---- destruction and falling (mainscript_destruction.cpp) --------------------------------
    /// Destroys the balls of `b` one per physics step (repeats removed); the k-th scores
    /// k + 1 times its points. `speed` does not change the pace.
    void destroyBallsArray(const BallList& b, float speed, bool byPower, bool colorBall,
                           Callback callback);
    /// The same for a list the caller may change meanwhile: the praise banner shows only while
    /// the handed-in list still holds more than 10 balls (the group search empties its list
    /// right after the hand-over, so colour groups never show it).
    void destroyBallsArray(std::shared_ptr<const BallList> b, float speed, bool byPower,
                           bool colorBall, Callback callback);
    /// The falling check that ends every move: drops every cluster held by neither the top nor
    /// the centre ball, moves the level, then hands the game back. Start it with
    /// StartCoroutine.
    ark::Sequence SeekAndDestroyAloneBall();
    /// The falling check's work, at once, as every move runs it: the neighbour lists, the
    /// search that drops every loose cluster, and the re-attachment of balls to their cells.
    void FallingCheck();
    /// Every grid ball refreshes its neighbour list: the full rebuild, from physics queries.
    /// It also records what every ball was, so that later refreshes can be incremental.
    void connectNearBallsGlobal();
    /// Brings the neighbour lists to what connectNearBallsGlobal would make, rebuilding only
    /// the lists a ball that snapped, was destroyed, started to fall (or otherwise appeared,
    /// left or moved in the grid) since the last refresh can have changed.
    void RefreshNeighbourLists();
    /// The checking function: for every grid ball whose list differs from a full rebuild's,
    /// one line naming it and both lists. Changes nothing; empty when all agree.
    std::vector<std::string> NeighbourListsAgainstRebuild() const;
    /// The other checking function: the cells a full re-attachment would still link (one
    /// line each). Changes nothing; empty when the links are complete.
    std::vector<std::string> CellLinksAgainstRebuild() const;
    /// The search of the falling check, at once: from every grid ball with at most six
    /// neighbours, walks the neighbour lists to the top or a centre ball; every cluster that
    /// reaches neither falls.
    void DropLooseBalls();
    /// Makes the listed balls fall.
    void FallBalls(const BallList& b);
    /// Re-attaches resting balls to the cells they sit on, then waits 0.2 s.
    ark::Sequence getBallsForMesh();
    /// Every cell takes the resting ball that lies on its centre: only the cells that can have
    /// changed since the last re-attachment are looked at (RelinkAllCells looks at all).
    /// `cutLoose`: balls that started to fall right after the neighbour lists were brought up
    /// to date, nothing else having changed since; a cell one of them left needs no query
    /// when no ball of its list is still in the grid.
    void ReattachBallsToCells(const BallList& cutLoose = {});
    /// The full re-attachment: every empty cell looks for a ball on its centre.
    void RelinkAllCells();
    /// Ends a move in which the shot ball met a black hole. Start it with StartCoroutine.
    ark::Sequence BlackHole(ark::Handle<ark::GameObject> obj);
    /// Destroys every grid ball except the centre ball.
    void destroyAllballs();
    /// Moves the grid one row down and fills the new top row.
    void dropDown();
    /// Moves the grid up by half a unit.
    void dropUp();
    /// The end of dropUp's move.
    void OnMoveFinished();
    static bool findInArray(const BallList& b, const Ball* destObj);
    /// `ball` is in controlArray; a table look-up, so the falling check stays linear.
    bool IsAnchored(const Ball* ball) const;
    /// A release now would launch the loaded ball, were the line on a ball: the round is
    /// Playing, no move is being resolved, no swap is running, launches are not stopped and a
    /// loaded launcher ball waits. The one rule the scripted round and the level bot shoot by.
    static bool ReadyToShoot();
    /// Some ball rests on the field for a shot to hit (the launcher only fires at a ball on the
    /// aiming line). Without a field to look at, the answer is yes.
    bool AnythingToAimAt() const;
    /// Appends the balls of `b` that controlArray lacks, in order (addFrom with its set).
    void AddAnchored(const BallList& b);

    /// While DropLooseBalls runs, what the anchor search reads again and again: the balls'
    /// world positions (no grid ball moves during the search; a ball that starts to fall is
    /// never measured again) and which balls the work list holds.
    struct AnchorSearch {
        bool active = false;
        uint32_t run = 0;
        bool hasTop = false;
        float topY = 0;
        std::vector<uint32_t> positionRun;
        std::vector<ark::Vector3> position;
        /// Slot marks of the work list's balls; emptying the list takes a new mark.
        std::vector<uint32_t> listed;
        uint32_t listMark = 1;
        ark::Vector3 PositionOf(const Ball& ball);
        bool InList(const Ball& ball) const;
        void Listed(const Ball& ball);
    };
    AnchorSearch anchorSearch;

    // ---- RoundControllerLink -----------------------------------------------------------------
    PlayfieldBorders Borders() const override;
    bool IsPaused() const override { return isPaused; }
    bool IsPlaying() const override;
    void SetLaunchingBall(Ball* ball) override;
    /// Destroys one ball (and, for a light ball, its line); the speed has no effect.
    void DestroySingle(ark::GameObject* obj, float speed) override;

    // ---- area shapes of the power-ups (mainscript_area.cpp) ----------------------------------
    /// Fire and triple burst: every cell within `radius` steps of the ball's cell burns, its
    /// balls are destroyed as a group, and `callback` runs when that group destruction ends.
    void DestroyAround(Ball* thisBall, int radius, Callback callback);
    /// Rocket and acid burst: as DestroyAround, with `effect` shown only on occupied cells.
    void DestroyAroundRocket(Ball* thisBall, int radius, const std::string& effect,
                             Callback callback);
    /// The burst sequence behind both; `everyCell` puts the effect on empty cells too.
    ark::Sequence DestroyAroundCor(ark::Handle<Ball> thisBall, int radius, std::string effect,
                                   bool everyCell, Callback callback);
    /// Destroys the grid row of `ball`: as a water wave (`waterEffect`) or as a plain group.
    /// Without a ball (or a grid) only `callback` runs, so the move that asked still ends.
    void DestroyLine(Ball* ball, bool waterEffect, Callback callback);
    /// `ball` first, then every grid ball a segment 10 units to each side of it passes
    /// through, left to right, each once.
    BallList GetLine(Ball* ball) const;
    /// The water wave over `cells`, nearest to `ball` first; `callback` runs at its end.
    ark::Sequence WaterEffectCor(ark::Handle<Ball> ball, std::vector<ark::Handle<Square>> cells,
                                 Callback callback);
    /// The grow power-up: a leaf grows on each cell of a column, up to six rows above the
    /// hit row, one after another; then the balls there go and `callback` runs.
    void GrowEffectPub(Ball* thisBall, Callback callback);
    ark::Sequence GrowEffect(ark::Handle<Ball> thisBall, Callback callback);

  private:
    /// Waits until the field has settled (no live ball in destroyingBalls, the level still,
    /// no shot in flight), then empties the move's list and clears block.
    ark::Sequence GameBlocker();
    ark::Sequence ShowArrows();
    ark::Sequence ExtraTimerCor(float sec, bool dowhile, Callback callback);
    ark::Sequence DestroyCor(std::shared_ptr<const BallList> handedIn, bool byPower, bool colorBall,
                             Callback callback);
    bool HasLiveDestroyingBall() const;
    /// The ids of controlArray's balls, by slot: a ball is in it when its slot holds its
    /// generation marked with the current anchoredRun_ (a table, not a hash set: the search
    /// asks for every ball it reaches).
    struct AnchoredMark {
        uint32_t run = 0;
        uint32_t generation = 0;
    };
    std::vector<AnchoredMark> anchored_;
    uint32_t anchoredRun_ = 1;

    /// What a ball was at the last neighbour refresh, as far as the lists depend on it.
    struct BallPlace {
        uint32_t generation = 0;  ///< 0: no ball was recorded in this slot
        bool listed = false;      ///< tagged "Ball" on the grid-ball layer: it keeps a list
        bool present = false;     ///< a collider on the grid-ball layer that others can list
        ark::Vector3 local{};     ///< position relative to the ball parent
        ark::Vector3 scale{};
        ark::Vector2 box{};
        float radius = 0;
        bool operator==(const BallPlace&) const = default;
    };
    BallPlace PlaceOf(const Ball& ball) const;
    /// The cell `ball` has just left, falling, takes no other ball (see ReattachBallsToCells).
    bool LeftCellEmpty(const Ball& ball, const Square& cell) const;
    /// The balls DropLooseBalls started falling.
    BallList cutLoose_;
    /// connectNearBallsGlobal's lists and record, leaving the cell bookkeeping as it is.
    void RebuildAllLists();
    /// The record, by object slot; empty until the first full rebuild.
    std::vector<BallPlace> places_;
    /// Slots whose record changed in the refresh running now (by refresh number).
    std::vector<uint32_t> changedIn_;
    uint32_t refreshNumber_ = 0;
    /// The cells that held a ball after the last re-attachment, and the balls that moved,
    /// appeared or left since; the next re-attachment looks only around them.
    std::vector<ark::Handle<Square>> linkedCells_;
    std::vector<ark::Handle<Ball>> movedBalls_;
    bool cellsKnown_ = false;
    /// Cell slots already in the re-attachment's list (by re-attachment number).
    std::vector<uint32_t> cellListedIn_;
    uint32_t reattachNumber_ = 0;
    /// The balls recorded present or listed at the last refresh, so that one that has left
    /// every tag the refresh looks at is still noticed.
    std::vector<ark::Handle<Ball>> recorded_;
    std::vector<uint32_t> seenIn_;
    bool LevelMoving() const;
    void UpdateStars();
};
