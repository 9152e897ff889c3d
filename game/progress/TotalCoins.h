#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"

// The coin wallet: a label that shows the stored balance and the operations that change it.
class TotalCoins : public engine::Component {
public:
    // The wallet that started most recently.
    static engine::Handle<TotalCoins> staticInstance;
    static void ResetClassWideState() { staticInstance.reset(); }

    int totalCoins = 0;
    engine::Text* coinsTxt = nullptr;

    void UpdateCoins();
    void AddCoins(int coins);
    void deductCoins(int coins);
    int getCoinCount() const;
    // Erases every stored key, not only the coins.
    void ClearCoins();

protected:
    void OnStart() override;
    void OnUpdate() override;
};
