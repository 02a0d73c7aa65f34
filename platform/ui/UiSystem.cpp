/*
 * Turns touches into button presses, clicks and slider drags, and supplies the canvases in drawing
 * order. Update eases the press animations, handles the touches one by one and then runs the
 * collected clicks. Hit tests search a flat list of targets, built at the first question after
 * each Update and kept in drawing order, so searching it from the back finds the topmost. Update
 * also keeps pointers to its input and screen, which must stay alive as long as questions are
 * asked between updates.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Widgets.h"

namespace platform {

namespace {

// An enabled group that is not interactable, on the slider itself or on any ancestor, is enough to
// refuse input.
bool SliderTakesInput(const Slider* slider) {
    if (!slider || !slider->interactable)
        return false;
    for (const SceneObject* at = &slider->object(); at; at = at->parent()) {
        const auto* group = Own<CanvasGroup>(*at);
        if (group && group->enabled() && !group->interactable)
            return false;
    }
    return true;
}

// The value follows the finger's position across the slider's width: x 150 on a rectangle from 100
// to 300 gives 0.25. Beyond the ends the fraction passes below 0 or above 1 and is handed on like
// that. Without a frame or a width the value stays as it was.
void DragSlider(Slider& slider, glm::vec2 point) {
    const std::optional<UiFrame> frame = FrameOf(slider.object());
    if (!frame)
        return;
    const ScreenRect rect = frame->Screen();
    const float width = rect.size().x;
    if (width > 0.0f)
        slider.SetNormalizedValue((point.x - rect.min.x) / width);
}

}  // namespace

// The list holds plain pointers, so a canvas must be removed before it is destroyed.
void UiSystem::AddCanvas(Canvas& canvas) {
    // Pooled world messages carry canvases that come and go all through play: room made with
    // the first keeps them from growing the lists.
    if (registered_.capacity() < kCanvasRoom) {
        registered_.reserve(kCanvasRoom);
        ordered_.reserve(kCanvasRoom);
    }
    registered_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(registered_, &canvas);
    // The ordered list is cleaned too, so that the last result handed out keeps no pointer to a
    // canvas that is gone.
    std::erase(ordered_, &canvas);
}

// Refills one shared list on each call, so the returned reference shows the new content after the
// next call. Nested canvases are left out because they are reached through their root's tree.
const std::vector<Canvas*>& UiSystem::CanvasesInOrder() {
    ordered_.clear();
    for (Canvas* canvas : registered_) {
        if (canvas->IsActiveAndEnabled() && RootCanvasOf(canvas->object()) == canvas)
            ordered_.push_back(canvas);
    }
    // Stable by the order of becoming active; a handful of canvases, sorted without allocating.
    for (std::size_t i = 1; i < ordered_.size(); ++i) {
        // An insertion sort. The strict comparison leaves equal orders as they registered: for 5,
        // 0, 0 the 5 moves to the end and the two zeros keep their order.
        for (std::size_t j = i; j > 0 && ordered_[j - 1]->sortingOrder > ordered_[j]->sortingOrder; --j)
            std::swap(ordered_[j - 1], ordered_[j]);
    }
    return ordered_;
}

void UiSystem::Update(const Input& input, const Screen& screen, float unscaledDeltaTime) {
    input_ = &input;
    screen_ = &screen;
    // The layout may have changed since the last frame. The targets are rebuilt at the next hit
    // test, so frames without one save that work.
    targetsFresh_ = false;
    // The exponential makes steps add up: at 60 frames a second one step covers 39% of the
    // remaining way, and two of them cover 63%, the same as one step at 30.
    if (drawn_) {
        // The press animation eases quickly and the same at any frame rate.
        Walk(screen, 1.0f - std::exp(-30.0f * std::max(0.0f, unscaledDeltaTime)), /*targets=*/false);
    }

    clicks_.clear();
    for (const Touch& touch : input.touches()) {
        auto tracked = std::find_if(tracked_.begin(), tracked_.end(),
                                    [&](const Tracked& t) { return t.touchId == touch.id; });
        switch (touch.phase) {
            case TouchPhase::Began:
                // An id that begins again while still tracked first releases its old button, so an
                // id has one entry at most.
                if (tracked != tracked_.end()) {
                    if (Button* button = tracked->button.get())
                        button->pressed_ = false;
                    tracked_.erase(tracked);
                }
                Begin(touch.id, touch.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (tracked != tracked_.end())
                    Track(*tracked, touch.position);
                break;
            case TouchPhase::Ended:
                if (tracked == tracked_.end()) {
                    // Down and up within one frame: a tap all the same.
                    Begin(touch.id, touch.position);
                    // Begin appends to tracked_, which may move its storage, so the iterator has
                    // to be taken afresh.
                    tracked = tracked_.end() - 1;
                }
                End(*tracked, touch.position);
                tracked_.erase(tracked);
                break;
            case TouchPhase::Canceled:
                // A cancelled touch releases its button without a click.
                if (tracked != tracked_.end()) {
                    if (Button* button = tracked->button.get())
                        button->pressed_ = false;
                    tracked_.erase(tracked);
                }
                break;
        }
    }
    // A touch that vanished without ending (a new scene, a lost window) presses nothing.
    std::erase_if(tracked_, [&](const Tracked& tracked) {
        const bool present = std::any_of(input.touches().begin(), input.touches().end(),
                                         [&](const Touch& touch) { return touch.id == tracked.touchId; });
        if (!present) {
            if (Button* button = tracked.button.get())
                button->pressed_ = false;
        }
        return !present;
    });

    // Clicks run once every touch is handled: a handler may change the interface freely.
    for (const Handle<Button>& click : clicks_) {
        // An earlier handler may have destroyed this button, so the handle is resolved just before
        // the click.
        if (Button* button = click.get())
            button->Click();
    }
    clicks_.clear();
}

// One walk for two jobs: Update passes an ease and no targets, TopTargetAt asks for targets with
// an ease of 0 so that a hit test does not advance the animation.
void UiSystem::Walk(const Screen& screen, float ease, bool targets) {
    if (targets) {
        targets_.clear();
        targetsFresh_ = true;
    }

    struct Walker {
        UiSystem& ui;
        float ease;
        bool targets;
        void Visit(const SceneObject& object, const UiFrame& frame, bool blocks, Button* button,
                   Slider* slider) {
            // Once switched off by a group, hits stay off for the whole subtree.
            if (const CanvasGroup* group = OwnEnabled<CanvasGroup>(object); group && !group->blocksRaycasts)
                blocks = false;
            Button* ownButton = OwnEnabled<Button>(object);
            if (ownButton) {
                // Children inherit the nearest button and slider above them, so a touch on an
                // image that lies on a button still presses that button.
                button = ownButton;
                if (ease > 0.0f) {
                    const float target = ownButton->pressed_ ? ownButton->pressedScale : 1.0f;
                    // Moves a share of the remaining way: from 1.0 towards 0.9 with an ease of
                    // 0.39 gives about 0.96.
                    ownButton->pressAnimation_ += (target - ownButton->pressAnimation_) * ease;
                }
            }
            Slider* ownSlider = OwnEnabled<Slider>(object);
            if (ownSlider)
                slider = ownSlider;
            if (targets && blocks) {
                const Image* image = OwnEnabled<Image>(object);
                // An image can be a target without any button or slider and then shields what lies
                // beneath it. A button that is not interactable stays a target for the same
                // reason, whereas such a slider adds none of its own.
                const bool takesInput =
                    (image && image->raycastTarget) || ownButton || (ownSlider && ownSlider->interactable);
                const ScreenRect rect = frame.Screen();
                // A collapsed element (scaled to 0 as it pops in) covers no point.
                if (takesInput && rect.size().x > 0.0f && rect.size().y > 0.0f)
                    ui.targets_.push_back(Target{rect, button, slider});
            }
            for (const SceneObject* child : object.children()) {
                if (child->activeInHierarchy() && !child->IsBeingDestroyed())
                    Visit(*child, ChildFrame(frame, *child), blocks, button, slider);
            }
        }
    };
    Walker walker{*this, ease, targets};
    for (Canvas* canvas : CanvasesInOrder()) {
        const Camera* camera =
            canvas->renderMode == CanvasMode::WorldSpace ? Camera::Main(canvas->world()) : nullptr;
        const std::optional<UiFrame> frame = CanvasFrame(*canvas, screen, camera);
        if (frame)
            walker.Visit(canvas->object(), *frame, true, nullptr, nullptr);
    }
}

// The pointer leads into targets_ and is good until the next rebuild. Before the first Update
// there is no screen to lay out for, and the answer is null.
const UiSystem::Target* UiSystem::TopTargetAt(glm::vec2 point) {
    if (!targetsFresh_ && screen_)
        Walk(*screen_, 0.0f, /*targets=*/true);
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        if (it->rect.Contains(point))
            return &*it;
    }
    return nullptr;
}

bool UiSystem::IsPointerOverUi(glm::vec2 screenPixels) {
    return TopTargetAt(screenPixels) != nullptr;
}

bool UiSystem::IsTouchOverUi(int touchId) {
    if (!input_)
        return false;
    for (const Touch& touch : input_->touches()) {
        if (touch.id == touchId)
            return IsPointerOverUi(touch.position);
    }
    return false;
}

// The touch is tracked even if it hits nothing, and what it holds is settled here: a finger that
// lands elsewhere and slides onto a button does not press it.
void UiSystem::Begin(int touchId, glm::vec2 point) {
    Tracked tracked{touchId, nullptr, nullptr};
    if (const Target* top = TopTargetAt(point)) {
        Button* button = top->button.get();
        if (button && button->IsInteractable()) {
            tracked.button = button;
            button->pressed_ = true;
        }
        Slider* slider = top->slider.get();
        if (SliderTakesInput(slider)) {
            tracked.slider = slider;
            // The slider jumps to the finger at once, without waiting for it to move.
            DragSlider(*slider, point);
        }
    }
    tracked_.push_back(tracked);
}

void UiSystem::Track(Tracked& tracked, glm::vec2 point) {
    if (Button* button = tracked.button.get()) {
        const Target* top = TopTargetAt(point);
        // Sliding off the button releases it and sliding back presses it again. A slider, in
        // contrast, follows the finger even outside its rectangle.
        button->pressed_ = top && top->button == button && button->IsInteractable();
    }
    if (Slider* slider = tracked.slider.get(); slider && SliderTakesInput(slider))
        DragSlider(*slider, point);
}

void UiSystem::End(Tracked& tracked, glm::vec2 point) {
    // Tracks the final position first, so lifting the finger away from the button gives no click.
    Track(tracked, point);
    Button* button = tracked.button.get();
    if (!button)
        return;
    if (button->pressed_)
        clicks_.push_back(button);
    button->pressed_ = false;
}

}  // namespace platform
