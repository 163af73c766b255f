// Within one physics step: every FixedUpdate, then the simulation with its contact callbacks,
// then the sequences waiting for the step. Snapping relies on this order.
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/sequence.h"
#include "support/engine_fixture.h"

#include <string>
#include <vector>

namespace ark {
namespace {

std::vector<std::string>* steps = nullptr;

class StepProbe final : public Component {
  public:
    void FixedUpdate() override { steps->push_back("FixedUpdate"); }
    void OnTriggerEnter2D(Collider2D*) override { steps->push_back("OnTriggerEnter2D"); }
    Sequence AfterStep() {
        co_await WaitForFixedUpdate();
        steps->push_back("sequence");
    }
};

class PhysicsStepOrder : public test::EngineFixture {};

TEST_F(PhysicsStepOrder, HooksThenSimulationThenWaitingSequences) {
    std::vector<std::string> log;
    steps = &log;
    GameObject* wall = GameObject::Create("wall");
    wall->AddComponent<BoxCollider2D>()->SetSize({1, 1});

    GameObject* mover = GameObject::Create("mover");
    mover->transform().SetPosition(
        {0, 0.4f});  // already overlapping: enter fires on the first step
    auto* circle = mover->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.2f);
    circle->SetIsTrigger(true);
    mover->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* probe = mover->AddComponent<StepProbe>();
    probe->StartCoroutine(probe->AfterStep());

    Frames(1);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3),
              (std::vector<std::string>{"FixedUpdate", "OnTriggerEnter2D", "sequence"}));
    steps = nullptr;
}

}  // namespace
}  // namespace ark
