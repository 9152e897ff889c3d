/*
 * Base for the physics tests: adds a PhysicsWorld to a fresh engine and offers helpers to place
 * boxes and step fixed frames.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

// An engine with a physics world and a 40 m floor whose top is at y = 0.
class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() : world(engine.Add(std::make_unique<engine::PhysicsWorld>())) {
        floor = &Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    }

    engine::GameObject& Box(const char* name, glm::vec3 pos, glm::vec3 size,
                            int layer = engine::layers::Default, bool trigger = false) {
        auto& obj = engine.activeScene().CreateObject(name);
        obj.SetLayer(layer);
        obj.transform().SetPosition(pos);
        auto& box = obj.AddComponent<engine::BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        // Comes after the size and trigger flag, so that the collider in the world takes them up.
        box.Refresh();
        return obj;
    }

    void Frames(int n) { engine.RunFixedFrames(n); }

    // Declared before world, whose initialiser calls engine.Add.
    engine::Engine engine;
    engine::PhysicsWorld& world;
    engine::GameObject* floor = nullptr;
};
