#pragma once
// A pot at the bottom of the field that catches the balls falling off the grid: a falling ball
// entering its trigger is destroyed there, and scores, without releasing its power-up.
#include "platform/component.h"

namespace ark {
class Collider2D;
}

class Pot final : public ark::Component {
  public:
    /// A collider enters the pot's trigger; only a falling ball is caught.
    void OnTriggerEnter2D(ark::Collider2D* other) override;
};
