// The fixed page scripts that Chart methods and the global configuration
// insert. Each guards itself with a window flag, so a page that carries one
// twice runs it once, in the first copy's place.
#pragma once
#include <string_view>

namespace zq::lib::scripts {

extern const std::string_view kEntryAnimation;  // carries its own final ";"
extern const std::string_view kCrosshair;
extern const std::string_view kZoom;
extern const std::string_view kFlip;
extern const std::string_view kSort;
extern const std::string_view kBarGap;
extern const std::string_view kCornerRadius;
extern const std::string_view kExportButton;
extern const std::string_view kMargin;
extern const std::string_view kValueLabels;
extern const std::string_view kTickClassifier;
extern const std::string_view kLegend;
// The label overlay comes in two halves around its POS and FRC values.
extern const std::string_view kLabelOverlayHead;
extern const std::string_view kLabelOverlayStart;
extern const std::string_view kLabelChips;

}  // namespace zq::lib::scripts
