/*
 * Fills in the message at start and hands it to a typewriter sequence, whose completion callback
 * starts the timed wait that ends in the menu scene.
 */
#include "game/frontend/LoadingSplash.h"

#include "engine/core/Engine.h"
#include "game/progress/TypeWriter.h"

void LoadingSplash::OnStart() {
    typingWord = "Loading game assets. Please wait!";
    // The typewriter gets pointers to members, so text and delay must stay alive while it types.
    StartSequence(game::TypeWriter({.target = typingText,
                                    .source = &typingWord,
                                    .pause = &typingDelay,
                                    .letterSound = nullptr,
                                    .onFinished = [this] { StartSequence(LoadingStart()); }}));
}

engine::Sequence LoadingSplash::LoadingStart() {
    co_await engine::Wait(3.0);
    co_await engine::Wait(3.0);
    engine::Engine::Current().LoadScene("Menu");
}
