#pragma once
// A scene that writes every lifecycle hook it receives into a shared journal as
// "<label>:<hook>", and remembers whether it was drawn; the scene-switch tests read the order.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Scene.h"

namespace enginetest {

class JournalScene : public engine::Scene {
public:
    static JournalScene* create(std::vector<std::string>* journal, const std::string& label) {
        JournalScene* scene = engine::createAutoreleased<JournalScene>();
        scene->journal_ = journal;
        scene->label_ = label;
        return scene;
    }
    void onEnter() override {
        note("enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("finish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Scene::cleanup();
    }
    void draw(engine::Renderer*, const engine::AffineTransform&) override { drawn = true; }
    ~JournalScene() override { note("destroyed"); }

    bool drawn = false;

private:
    void note(const std::string& what) { journal_->push_back(label_ + ":" + what); }
    std::vector<std::string>* journal_ = nullptr;
    std::string label_;
};

} // namespace enginetest
