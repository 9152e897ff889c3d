#pragma once
#include <functional>
#include <string>

namespace engine {

class GameObject;

// A template that scenes copy objects from: a name and a builder that fills a new root
// object with its components and children. Copies are named name + "(Clone)".
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
};

}  // namespace engine
