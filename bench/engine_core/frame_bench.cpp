// One frame of the scheduler and the actions with many busy nodes, as the playing scene has
// them (bricks sliding, pop-ups moving, the energy bar blinking).
// Run: engine_core_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace {

using namespace engine;

// The fixed time step handed to each mainLoop call, so the simulated time does not depend on how
// fast the machine runs.
constexpr float kFrame = 1.0f / 60.0f;

// A running scene with `count` nodes, each running the action that `make(i)` builds.
template <class MakeAction>
Scene* buildScene(int count, MakeAction make) {
    Director* director = Director::getInstance();
    // Starts from a reset Director, so that the scene of an earlier benchmark does not add to the
    // measured work.
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    for (int i = 0; i < count; ++i) {
        Node* node = Node::create();
        node->setContentSize(Size(10, 10));
        // Gives the children z-orders 0 to 6 in turn instead of one shared value.
        scene->addChild(node, i % 7);
        node->runAction(make(i));
    }
    director->mainLoop(kFrame); // drain the creation autoreleases
    return scene;
}

void BM_FrameWithMovingNodes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    buildScene(count, [](int i) {
        // Durations run from 1.0 to 1.4 seconds, about 60 to 84 frames, so the repeats do not all
        // restart on the same frame.
        return RepeatForever::create(MoveBy::create(1.0f + (i % 5) * 0.1f, Vec2(10, -10)));
    });
    Director* director = Director::getInstance();
    // Only this loop is timed; building the scene and its first frame are already done.
    for (auto _ : state) director->mainLoop(kFrame);
    // Counts one item per node and frame, so the reported rate is node updates per second: 10
    // iterations with 1000 nodes make 10000 items.
    state.SetItemsProcessed(state.iterations() * count);
    director->reset();
}
BENCHMARK(BM_FrameWithMovingNodes)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithComposedActions(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    buildScene(count, [](int i) {
        auto* spin = Spawn::create(RotateBy::create(0.5f, 360), FadeTo::create(0.5f, 100), nullptr);
        auto* move = EaseBackOut::create(MoveBy::create(0.3f + (i % 3) * 0.1f, Vec2(0, 40)));
        // One round takes 0.5 s for the spin, 0.3 to 0.5 s for the move and 0.1 s of delay, so 0.9
        // to 1.1 s or about 54 to 66 frames. The nullptr ends the variable argument list.
        return RepeatForever::create(Sequence::create(spin, move, DelayTime::create(0.1f), nullptr));
    });
    Director* director = Director::getInstance();
    for (auto _ : state) director->mainLoop(kFrame);
    state.SetItemsProcessed(state.iterations() * count);
    director->reset();
}
BENCHMARK(BM_FrameWithComposedActions)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Nodes with per-frame updates and timers beside their actions.
class TickingNode : public Node {
public:
    ENGINE_CREATE_FUNC(TickingNode)
    void update(float dt) override { elapsed += dt; }
    // Raised by update and lowered by the timer, which gives both callbacks a small real write to
    // do.
    float elapsed = 0;
};

// Builds its own scene because buildScene creates plain nodes and gives them only an action.
void BM_FrameWithUpdatesTimersAndActions(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    for (int i = 0; i < count; ++i) {
        TickingNode* node = TickingNode::create();
        scene->addChild(node);
        node->scheduleUpdate();
        // The timer is due about every sixth frame at 0.1 s. The lambda holds a plain pointer, so
        // it must not run after the node is gone.
        node->schedule([node](float dt) { node->elapsed -= dt; }, 0.1f, "tick");
        node->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
    }
    // Runs one frame before timing starts, as buildScene does for the other benchmarks.
    director->mainLoop(kFrame);
    for (auto _ : state) director->mainLoop(kFrame);
    state.SetItemsProcessed(state.iterations() * count);
    director->reset();
}
BENCHMARK(BM_FrameWithUpdatesTimersAndActions)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
