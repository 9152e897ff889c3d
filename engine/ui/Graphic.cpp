/*
 * Runs a widget's opacity fade and decides whether a point hits it. CrossFadeAlpha records where
 * the fade starts and ends, and OnUpdate then moves the drawn opacity along a straight line
 * between the two.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // Starting from the opacity of the moment lets a new fade take over from an unfinished one
    // without a jump.
    fadeFrom_ = fadeAlpha_;
    fadeTarget_ = alpha;
    fadeDuration_ = duration;
    fadeElapsed_ = 0.0f;
    fadeUnscaled_ = ignoreTimeScale;
    if (duration <= 0.0f) fadeAlpha_ = alpha;
}

void Graphic::OnUpdate() {
    if (fadeAlpha_ == fadeTarget_ || fadeDuration_ <= 0.0f) return;
    const auto& t = Engine::Current().time;
    fadeElapsed_ += fadeUnscaled_ ? t.unscaledDeltaTime : t.deltaTime;
    // Fading from 1 to 0 over 0.5 s, 0.2 s gives k = 0.4 and an opacity of 0.6.
    const float k = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
    fadeAlpha_ = fadeFrom_ + (fadeTarget_ - fadeFrom_) * k;
}

Rect Graphic::WorldRect() const {
    if (auto* rt = rectTransform()) return rt->WorldRect();
    return {};
}

bool Graphic::Raycast(glm::vec2 point) const {
    if (!WorldRect().Contains(point)) return false;
    // One enabled filter saying no is enough to refuse the hit; disabled filters are not asked.
    for (auto& c : gameObject().components())
        if (auto* filter = dynamic_cast<const RaycastFilter*>(c.get()); filter && c->enabled())
            if (!filter->IsRaycastLocationValid(point)) return false;
    return true;
}

void Image::SetFillAmount(float amount) {
    // NaN would slip through clamp; an undefined fill shows empty.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine
