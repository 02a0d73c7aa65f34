#pragma once
// Game time as components read it. Scaled time follows timeScale; inside a physics step,
// DeltaTime() is the physics step length, as the step's motion expects.

#include <chrono>

namespace platform {

class Time {
public:
    float DeltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    float TimeScale() const { return timeScale_; }
    // Scaled seconds since the engine started.
    double Now() const { return time_; }
    double UnscaledNow() const { return unscaledTime_; }
    // Scaled seconds since the active scene finished loading.
    float TimeSinceSceneLoad() const { return static_cast<float>(time_ - sceneLoadTime_); }
    long long FrameCount() const { return frameCount_; }
    bool InPhysicsStep() const { return inPhysicsStep_; }
    // Real seconds the last physics step took, hooks, navigation and contacts included (a
    // developer's figure: game logic never reads it).
    double LastPhysicsStepCost() const { return lastPhysicsStepCost_; }

    void SetTimeScale(float scale);
    void SetFixedDeltaTime(float step);
    // A long frame (a stall, a breakpoint) advances game time by at most this much.
    void SetMaximumDeltaTime(float seconds);

    // Engine side: the frame loop advances time through these.
    void BeginFrame(float unscaledDelta);
    void BeginPhysicsStep() {
        inPhysicsStep_ = true;
        fixedTime_ += fixedDeltaTime_;
        physicsStepStart_ = std::chrono::steady_clock::now();
    }
    void EndPhysicsStep() {
        inPhysicsStep_ = false;
        lastPhysicsStepCost_ =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - physicsStepStart_).count();
    }
    void MarkSceneLoaded() { sceneLoadTime_ = time_; }
    // Number of physics steps due this frame; consumes them from the accumulator.
    int TakeDuePhysicsSteps();
    // How much of the next physics step has built up, 0 to 1.
    float StepFraction() const { return static_cast<float>(accumulator_ / fixedDeltaTime_); }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1.0f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double sceneLoadTime_ = 0.0;
    double accumulator_ = 0.0;
    long long frameCount_ = 0;
    bool inPhysicsStep_ = false;
    std::chrono::steady_clock::time_point physicsStepStart_{};
    double lastPhysicsStepCost_ = 0.0;
};

}  // namespace platform
