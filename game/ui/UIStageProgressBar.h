#pragma once
// A segmented stage bar: barCount copies of a segment template, centred on the bar's anchor,
// the first ones shown filled as the fill rate grows.

#include <string>
#include <string_view>
#include <vector>

#include "platform/content/FieldReaders.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Image;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class UIStageProgressBar : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "UIStageProgressBar";
    static void Describe(platform::TypeBuilder<UIStageProgressBar>& type);

    int barCount = 0;
    std::string barPieceEmpty;   // sprite of an empty segment
    std::string barPieceFilled;  // sprite of a filled segment
    float horizontalSpace = 50.0f;
    platform::TemplateRef barObject;
    float fillRate = 0.0f;
    // The content's own segments (normally none); the made ones are appended, left to right.
    std::vector<platform::Handle<platform::Image>> bars;

    void UpdateBar(float fill);
    void IncreaseByOne();

    // Where segment i of count sits, centred on the anchor, spacing apart.
    static float SegmentX(int i, int count, float spacing);

protected:
    void OnFirstActive() override;

private:
    void InitiateBar();
};

}  // namespace game
