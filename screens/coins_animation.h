#pragma once
// The coins that fly to the coin counter when coins are granted: they appear one a frame
// around a start point, scatter, swing by two waypoints and settle on the counter.
//
// Every point is taken in the canvas units of the coins' parent, so the flight looks the same
// on any screen; the coins move in those units too.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/sequence.h"

#include <string>
#include <vector>

class Coins_animationScript final : public ark::Component {
  public:
    ark::Vector3 startingPos;
    ark::Vector3 target;
    ark::Vector3 firstTarget;
    ark::Vector3 target2;
    ark::Vector3 offset;
    float speed = 100;
    float speed2 = 100;
    /// The flight has reached the final target.
    bool arrived = false;

    void Start() override;

  private:
    ark::Sequence Fly();
};

class coinsAnimation final : public ark::Component {
  public:
    static inline ark::Handle<coinsAnimation> instance;

    /// Template path of one flying coin.
    std::string Coins;
    int totalCoins = 10;
    std::vector<ark::Handle<ark::GameObject>> coinObj;
    /// Where the coins settle (the coin counter).
    ark::Handle<ark::GameObject> TargetPosition;
    ark::Handle<ark::GameObject> startposition;
    ark::Handle<ark::GameObject> firstTarget;
    ark::Handle<ark::GameObject> secondTarget;
    ark::Handle<ark::GameObject> currencyParent;
    /// The spread of the scatter around the start, in canvas units.
    float radius = 150;
    bool cananimate = false;
    bool Cash = false;
    ark::Vector3 instantiatePosition;

    void Awake() override;
    void OnDestroy() override;

    /// Plays the flight.
    void AnimateCoins();
    /// `object`'s position in the coins' parent.
    ark::Vector3 PointOf(const ark::Handle<ark::GameObject>& object) const;

  private:
    ark::Sequence Spawn();
};
