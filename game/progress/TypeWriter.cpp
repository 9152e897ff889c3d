#include "game/progress/TypeWriter.h"

namespace game {

namespace {
// Length in bytes of the UTF-8 character starting at `lead`, so a letter is never split.
size_t LetterLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

engine::Sequence TypeWriter(TypeWriterParams p) {
    if (p.target) p.target->SetText("");
    co_await engine::Wait(1.0);
    std::string typed;
    const std::string text = p.source ? *p.source : std::string();
    for (size_t i = 0; i < text.size();) {
        const size_t n = std::min(LetterLength(static_cast<unsigned char>(text[i])), text.size() - i);
        typed.append(text, i, n);
        i += n;
        if (p.letterSound) p.letterSound->Play();
        if (p.target) p.target->SetText(typed);
        if (p.source && typed.size() == p.source->size()) co_await engine::NextFrame();
        co_await engine::Wait(p.pause ? *p.pause : 0.2f);
    }
    if (p.onFinished) p.onFinished();
}

}  // namespace game
