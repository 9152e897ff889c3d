#include "kits/shooter/ShooterKit.h"

namespace kit {

const KitRules& Rules() {
    static const KitRules none{};
    auto* kit = engine::Engine::HasCurrent() ? engine::Engine::Current().Find<ShooterKit>() : nullptr;
    return kit ? kit->rules : none;
}

}  // namespace kit
