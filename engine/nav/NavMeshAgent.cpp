/*
 * Moves an object along a path over the navigation mesh, speeding up, braking and turning as it
 * goes. SetDestination fetches the corners and Step, given the elapsed time, walks them through
 * NavMesh::MoveAlongSurface. next_ is the corner being headed for, and place_ carries the current
 * polygon from one move to the next. Without a NavigationSystem, found in OnEnable, no path can be
 * set.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

namespace {
constexpr float kCornerReached = 0.05f;
constexpr float kArrived = 0.05f;

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(b.x - a.x, b.z - a.z));
}
}  // namespace

void NavMeshAgent::OnEnable() {
    if (!Engine::HasCurrent()) return;
    system_ = Engine::Current().Find<NavigationSystem>();
    if (system_) system_->Add(*this);
}

// The path is kept; only the motion stops.
void NavMeshAgent::OnDisable() {
    if (system_) system_->Remove(*this);
    system_ = nullptr;
    velocity_ = glm::vec3(0.0f);
    currentSpeed_ = 0.0f;
}

// On success destination_ becomes the last corner, the target as snapped to the mesh. Replan
// passes destination_ itself as the target, so target must not be read after that.
bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    destination_ = target;
    corners_.clear();
    hasPath_ = false;
    remaining_ = 0.0f;
    if (!system_) return false;
    corners_ = system_->navMesh().FindPath(transform().position(), target);
    if (corners_.empty()) return false;
    destination_ = corners_.back();
    // Corner 0 is the starting point, so walking begins towards corner 1.
    next_ = corners_.size() > 1 ? 1 : 0;
    hasPath_ = true;
    remaining_ = RemainingFrom(transform().position());
    return true;
}

void NavMeshAgent::ResetPath() {
    corners_.clear();
    hasPath_ = false;
    remaining_ = 0.0f;
    place_ = {};
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (!system_) return false;
    auto onMesh = system_->navMesh().SamplePosition(position, std::max(radius, height));
    if (!onMesh) return false;
    transform().SetPosition(*onMesh);
    ResetPath();
    velocity_ = glm::vec3(0.0f);
    currentSpeed_ = 0.0f;
    return true;
}

void NavMeshAgent::Replan(const NavMesh& mesh) {
    // The polygon belongs to the old mesh and must not be used with the new one.
    place_ = {};
    if (!hasPath_) return;
    if (mesh.empty() || !SetDestination(destination_)) ResetPath();
}

float NavMeshAgent::RemainingFrom(const glm::vec3& position) const {
    if (corners_.empty()) return 0.0f;
    float total = glm::distance(position, corners_[next_]);
    for (size_t i = next_ + 1; i < corners_.size(); ++i) total += glm::distance(corners_[i - 1], corners_[i]);
    return total;
}

void NavMeshAgent::Step(float seconds, const NavMesh& mesh) {
    if (!hasPath_ || isStopped || mesh.empty()) {
        velocity_ = glm::vec3(0.0f);
        currentSpeed_ = 0.0f;
        return;
    }
    Transform& t = transform();
    const glm::vec3 start = t.position();
    while (next_ + 1 < corners_.size() && Flat(start, corners_[next_]) < kCornerReached) ++next_;
    remaining_ = RemainingFrom(start);
    if (remaining_ <= std::max(stoppingDistance, kArrived)) {
        hasPath_ = false;
        velocity_ = glm::vec3(0.0f);
        currentSpeed_ = 0.0f;
        return;
    }

    // Accelerate towards full speed, braking so as to come to rest at the stopping distance.
    const float brakeSpeed = std::sqrt(2.0f * acceleration * std::max(remaining_ - stoppingDistance, 0.0f));
    // The lower bound of one step's acceleration keeps the braking curve from slowing the agent to
    // a crawl just short of its goal.
    const float target = std::min(speed, std::max(brakeSpeed, acceleration * seconds));
    currentSpeed_ =
        currentSpeed_ < target ? std::min(target, currentSpeed_ + acceleration * seconds) : target;
    float budget = std::min(currentSpeed_ * seconds, remaining_ - std::min(stoppingDistance, remaining_));

    glm::vec3 pos = start;
    glm::vec3 heading(0.0f);
    // One step can round several corners: with 0.5 m to go and a corner 0.2 m away, the other 0.3
    // m is spent on the next leg.
    while (budget > 1e-6f) {
        const glm::vec3 corner = corners_[next_];
        const glm::vec3 to(corner.x - pos.x, 0.0f, corner.z - pos.z);
        const float d = glm::length(to);
        if (d > 1e-6f) heading = to / d;
        const float stepLen = std::min(budget, d);
        pos = mesh.MoveAlongSurface(pos, pos + heading * stepLen, &place_);
        budget -= stepLen;
        if (stepLen >= d && next_ + 1 < corners_.size())
            ++next_;
        else
            break;
    }
    t.SetPosition(pos);
    // Taken from the distance really covered, so a wall shows up as lost speed; seconds must be
    // above zero.
    velocity_ = (pos - start) / seconds;
    remaining_ = RemainingFrom(pos);

    if (glm::length(heading) > 0.0f) {
        // Along a leg of the path the heading stays the same, and so does the way to face.
        // (facing_ starts as the zero vector, which no heading here is.)
        if (std::memcmp(&heading, &facing_, sizeof heading) != 0) {
            facing_ = heading;
            facingRotation_ = LookRotation(heading);
        }
        const glm::quat want = facingRotation_;
        const glm::quat have = t.rotation();
        // q and -q are the same rotation, hence the abs; the clamp keeps rounding from pushing
        // acos out of its range.
        const float angle = 2.0f * std::acos(std::clamp(std::abs(glm::dot(have, want)), 0.0f, 1.0f));
        const float turn = glm::radians(angularSpeed) * seconds;
        // With 90 degrees to turn and 18 allowed this step, slerp goes 0.2 of the way. A zero
        // angle takes the first branch, so it is never divided by.
        t.SetRotation(angle <= turn ? want : glm::slerp(have, want, turn / angle));
    }
}

}  // namespace engine
