/*
 * Mirrors engine colliders into a Bullet world and answers queries against it. Add builds one
 * Bullet object per collider and Remove takes it out; both keep the collider's back pointers, the
 * body list and the count of simulated bodies in agreement. A step copies object transforms into
 * Bullet, runs the solver if something is simulated, writes simulated poses back and reports newly
 * begun trigger overlaps. Rays, sweeps and overlap tests share QueryFilter, which reaches the
 * collider through the Bullet object's user pointer. Queries see a static or kinematic object
 * where it was last synced.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr float kFixedStep = 1.0f / 60.0f;
// Limits how much a slow frame can catch up: 8 steps of 1/60 s are about 0.133 s, and Bullet drops
// the time beyond that.
constexpr int kMaxSubSteps = 8;
constexpr float kMaxRayLength = 10000.0f;

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Bullet's constructor takes w last and glm's takes it first, so the two quaternion conversions
// order their arguments differently.
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// Relies on Add having stored the collider as the user pointer. A probe made for a query has none
// and gives null.
Collider* ColliderOf(const btCollisionObject* object) {
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

// A hit of a ray or sweep `length` long, at `fraction` of the way along it.
RaycastHit HitOf(const btVector3& point, const btVector3& normal, float fraction, float length,
                 const btCollisionObject* object) {
    RaycastHit hit;
    hit.point = ToGlm(point);
    hit.normal = glm::normalize(ToGlm(normal));
    hit.distance = fraction * length;
    hit.collider = ColliderOf(object);
    // The collider is not null here, because QueryFilter rejects objects without one before they
    // can be hit.
    hit.object = &hit.collider->gameObject();
    return hit;
}

// A layer outside 0 to 31 matches no mask; the range check also keeps the shift defined.
bool InMask(const GameObject& object, unsigned mask) {
    const int layer = object.layer();
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

// What a query may hit.
struct QueryFilter {
    unsigned mask = kAllLayers;
    bool triggers = false;
    bool solidStaticOnly = false;  // sweeps: no simulated bodies
    const btCollisionObject* self = nullptr;
    const GameObject* ignore = nullptr;

    // `self` is compared as a Bullet object and excludes one body, while `ignore` is a game object
    // and excludes each collider on it, though not those of its children. An object already marked
    // destroyed is skipped even while its body is still in the world.
    bool Accept(const btCollisionObject* object) const {
        if (object == self) return false;
        Collider* collider = ColliderOf(object);
        if (!collider || collider->gameObject().destroyed() || &collider->gameObject() == ignore)
            return false;
        if (collider->isTrigger && !triggers) return false;
        if (solidStaticOnly && !object->isStaticOrKinematicObject()) return false;
        return InMask(collider->gameObject(), mask);
    }
};

const btCollisionObject* ProxyObject(const btBroadphaseProxy* proxy) {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

// Overriding needsCollision replaces Bullet's own group and mask test, so the filter alone decides
// what is tested. The other callbacks here do the same.
struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, QueryFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(ProxyObject(proxy)); }
    QueryFilter filter;
};

// Where a ray from `from` to `to` enters a box, as a fraction of the way and with the face's normal,
// worked out exactly rather than by the convex cast Bullet runs for every convex shape (a dozen
// iterations of GJK a box, and a map is made of boxes). A ray that starts inside the box does not hit
// it, as with Bullet's cast.
std::optional<std::pair<btScalar, btVector3>> EnterBox(const btBoxShape& box, const btTransform& pose,
                                                       const btVector3& from, const btVector3& to) {
    // Bullet stores a box's half extents reduced by its collision margin; asking for them with the
    // margin gives the full size back.
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btMatrix3x3& basis = pose.getBasis();
    // A vector multiplied by a matrix on its right is turned by the transpose, which for a
    // rotation is the inverse.
    const btVector3 start = (from - pose.getOrigin()) * basis;  // into the box's own frame
    const btVector3 along = (to - from) * basis;
    // On each axis the ray is between the two faces from `in` to `out`, as fractions of its way.
    // It is inside the box from the latest entry to the earliest exit. With half extent 1, start
    // -3 and along 4, in is (-1 + 3) / 4 = 0.5 and out is (1 + 3) / 4 = 1.
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int face = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces cannot cross them: starting outside them it misses,
        // and starting between them the axis sets no limit. This also keeps the divisions below
        // away from zero.
        if (along[axis] == btScalar(0)) {
            if (start[axis] < -half[axis] || start[axis] > half[axis]) return std::nullopt;
            continue;
        }
        btScalar in = (-half[axis] - start[axis]) / along[axis];
        btScalar out = (half[axis] - start[axis]) / along[axis];
        if (in > out) std::swap(in, out);
        if (in > enter) {
            enter = in;
            face = axis;
        }
        leave = std::min(leave, out);
    }
    // No face was entered if the ray has no length. An entry at or below 0 means the ray starts in
    // or on the box or the box is behind it, and one above 1 means the ray ends before reaching
    // it.
    if (face < 0 || enter > leave || enter <= btScalar(0) || enter > btScalar(1)) return std::nullopt;
    btVector3 normal(0, 0, 0);
    // The normal faces against the ray: travelling along +x it enters by the -x face, giving (-1,
    // 0, 0). Multiplying by the basis then turns it into world space.
    normal[face] = along[face] > 0 ? btScalar(-1) : btScalar(1);
    return std::make_pair(enter, basis * normal);
}

// Bullet's ray through the world, the same walk of its broadphase and the same tests of each shape
// met on the way, but with boxes tested exactly (EnterBox).
struct RayWalk final : btBroadphaseRayCallback {
    RayWalk(const btVector3& start, const btVector3& end, btCollisionWorld::RayResultCallback& hits)
        : from(start), to(end), result(hits) {
        fromPose.setIdentity();
        fromPose.setOrigin(from);
        toPose.setIdentity();
        toPose.setOrigin(to);
        // The broadphase reads the inverse direction, its signs and the ray's length from the base
        // class to test its boxes, so they must be set before rayTest. Normalizing needs `from`
        // and `to` to differ. An axis without movement gets a very large inverse instead of a
        // division by zero.
        const btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < btScalar(0);
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // A hit at the very start of the ray cannot be beaten, so nothing more is tested.
        if (result.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
            btCollisionWorld::rayTestSingle(fromPose, toPose, object, shape, object->getWorldTransform(),
                                            result);
            return true;
        }
        const auto hit =
            EnterBox(*static_cast<const btBoxShape*>(shape), object->getWorldTransform(), from, to);
        // ClosestRay lowers m_closestHitFraction with each nearer hit, so farther boxes are
        // dropped here. AllRays leaves it at 1, so boxes entered before the ray's end are all
        // reported.
        if (hit && hit->first < result.m_closestHitFraction) {
            btCollisionWorld::LocalRayResult local(object, nullptr, hit->second, hit->first);
            // The `true` says that the normal is already in world space, as EnterBox returns it.
            result.addSingleResult(local, true);
        }
        return true;
    }

    btVector3 from, to;
    btTransform fromPose, toPose;
    btCollisionWorld::RayResultCallback& result;
};

void CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
    RayWalk walk(from, to, result);
    world.getBroadphase()->rayTest(from, to, walk);
}

struct AllRays final : btCollisionWorld::AllHitsRayResultCallback {
    AllRays(const btVector3& from, const btVector3& to, QueryFilter f)
        : AllHitsRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(ProxyObject(proxy)); }
    QueryFilter filter;
};

// Collects the colliders that penetrate `self`, and the push that would separate them.
struct Contacts final : btCollisionWorld::ContactResultCallback {
    explicit Contacts(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(ProxyObject(proxy)); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet's distance is negative when shapes overlap, and a positive one is only a near
        // miss. A distance of exactly 0 still counts as a hit but adds no push.
        const float depth = cp.getDistance();
        if (depth > 0.0f) return 0;
        const bool selfIsA = a->getCollisionObject() == filter.self;
        const btCollisionObject* other = selfIsA ? b->getCollisionObject() : a->getCollisionObject();
        // One pair of shapes can give several contact points, so the collider is looked up first
        // and listed once.
        if (Collider* c = ColliderOf(other); std::find(hit.begin(), hit.end(), c) == hit.end())
            hit.push_back(c);
        // The normal points from b to a; push self out along it.
        const glm::vec3 n = ToGlm(cp.m_normalWorldOnB) * (selfIsA ? 1.0f : -1.0f);
        // Only the deepest contact sets the push; contacts are not added up. With distances -0.05
        // and -0.2 the push is 0.2 along the second normal. A shape caught between several others
        // may need more than one round, which is why CharacterController::Move repeats the call.
        if (-depth > deepest) {
            deepest = -depth;
            push = n * -depth;
        }
        return 0;
    }
    QueryFilter filter;
    std::vector<Collider*> hit;
    float deepest = 0.0f;
    glm::vec3 push{0.0f};
};

struct ClosestSweep final : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const btVector3& from, const btVector3& to, QueryFilter f)
        : ClosestConvexResultCallback(from, to), filter(f), direction(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(ProxyObject(proxy)); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
        // The normal must be in world space, like `direction`, before the two are compared. The
        // tolerance grows with the sweep's length, so the same angle is let through at any
        // distance: over 2 units, products of -2e-6 and above do not count. Returning early keeps
        // the base class from recording the hit.
        const btVector3 n = normalInWorld ? result.m_hitNormalLocal
                                          : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                result.m_hitNormalLocal;
        // A surface the shape is leaving, or sliding along, does not stop it.
        if (n.dot(direction) >= -1e-6f * direction.length()) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
    }
    QueryFilter filter;
    btVector3 direction;
};

// Says whether a collider can take part in a trigger event by moving. Any collider on an object
// with an enabled Rigidbody qualifies, even when another collider of that object holds the
// simulated body.
bool IsMover(const Collider& collider) {
    if (dynamic_cast<const CharacterController*>(&collider)) return true;
    auto* rb = collider.gameObject().GetComponent<Rigidbody>();
    return rb && rb->enabled();
}

}  // namespace

struct PhysicsWorld::Impl {
    struct Body {
        Collider* collider = nullptr;
        Rigidbody* rigidbody = nullptr;  // set while the body is simulated or kinematic
        // The Bullet object points at the shape, so the shape is declared first: members are
        // destroyed in reverse order, and the object goes before what it refers to.
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
        glm::vec3 offset{0.0f};  // collider centre in the object's frame, scaled
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::uint64_t stamp = 0;  // of the object's transform when position and rotation were read
        // Decides which way poses flow: from Bullet to the object when true, from the object to
        // Bullet when false. Kinematic bodies have a rigidbody but stay false.
        bool dynamic = false;
        bool upright = false;  // a character's capsule, which never tilts
    };

    // Bullet's default pools hold 4,096 contact manifolds and 4,096 collision algorithms, some 4 MB
    // written through at start; a map needs a few dozen, and a full pool falls back to the heap.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    // The dispatcher refers to the configuration, and the world to the four members declared
    // before it. This order has them constructed before their users and destroyed after them.
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<Body>> bodies;
    int simulated = 0;  // bodies the solver moves; without one a step has nothing to simulate
    std::set<std::pair<const Collider*, const Collider*>> touching;  // (trigger, other)

    Body* Find(const Collider& c) {
        for (auto& b : bodies)
            if (b->collider == &c) return b.get();
        return nullptr;
    }

    // The offset is already scaled, so it only needs turning: position (5, 0, 0) and offset (0, 1,
    // 0) without rotation put the centre at (5, 1, 0). For an upright body the centre still turns
    // with the object, but the shape does not.
    static btTransform PoseOf(const Body& body, const glm::vec3& position, const glm::quat& rotation) {
        const glm::vec3 centre = position + rotation * body.offset;
        return btTransform(body.upright ? btQuaternion::getIdentity() : ToBt(rotation), ToBt(centre));
    }

    // A body whose object's transform has kept its stamp is where it was: most of a map never moves.
    void Sync(Body& body) { Sync(body, body.collider->transform().stamp()); }
    // `stamp` is the body's object's transform's stamp, read by the caller.
    void Sync(Body& body, std::uint64_t stamp) {
        const Transform& t = body.collider->transform();
        if (stamp == body.stamp) return;
        body.stamp = stamp;
        glm::vec3 pos;
        glm::quat rot;
        t.GetPositionAndRotation(pos, rot);
        // A new stamp with an unchanged pose needs no work in Bullet. The stamp is already saved,
        // so the next call returns sooner.
        if (pos == body.position && rot == body.rotation) return;
        body.position = pos;
        body.rotation = rot;
        body.object->setWorldTransform(PoseOf(body, pos, rot));
        // Rigid bodies are created here without a motion state, so the interpolation pose has to
        // be moved along by hand. If it stayed behind, Bullet would read the jump as the velocity
        // of a kinematic body.
        if (auto* rigid = btRigidBody::upcast(body.object.get()); rigid && rigid->getMotionState() == nullptr)
            rigid->setInterpolationWorldTransform(body.object->getWorldTransform());
        // Rays and sweeps find bodies through their boxes in the broadphase, so the box must
        // follow the pose at once and not wait for the next step.
        world.updateSingleAabb(body.object.get());
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(btVector3(0, -9.81f, 0));
    // Every moving collider (each enemy's body, head and capsule) would otherwise look for new pairs
    // through both trees each time its box is updated; one pass per step finds them all.
    impl_->broadphase.m_deferedcollide = true;
    // A moving collider's box in the tree reaches ahead of it by its own half size, so a walker
    // updates the tree every few frames rather than every frame; pairs and rays still test exactly.
    impl_->broadphase.setVelocityPrediction(1.0f);
}

// Goes through Remove so that each collider and rigidbody loses its pointer into this world. The
// colliders still registered must therefore be alive at this point.
PhysicsWorld::~PhysicsWorld() {
    while (!impl_->bodies.empty()) Remove(*impl_->bodies.back()->collider);
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    impl_->world.setGravity(ToBt(gravity));
}
glm::vec3 PhysicsWorld::gravity() const {
    return ToGlm(impl_->world.getGravity());
}
size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}
btCollisionWorld& PhysicsWorld::collisionWorld() const {
    return impl_->world;
}

void PhysicsWorld::Add(Collider& collider) {
    // A collider that is already in a world is left alone, so adding it twice does not make a
    // second body.
    if (collider.world_ || !collider.isActiveAndEnabled() || collider.gameObject().destroyed()) return;
    auto body = std::make_unique<Impl::Body>();
    body->collider = &collider;
    body->upright = dynamic_cast<const CharacterController*>(&collider) != nullptr;
    // The scale is fixed into the shape and offset here, while Sync follows only position and
    // rotation. After a change of scale the collider needs Refresh.
    const glm::vec3 scale = WorldScale(collider.gameObject());
    body->shape = collider.MakeShape(scale);
    body->offset = collider.center * scale;
    body->position = collider.transform().position();
    body->rotation = collider.transform().rotation();
    const btTransform pose = Impl::PoseOf(*body, body->position, body->rotation);

    // A static-only collider does not claim the rigidbody, which leaves it free for another
    // collider on the same object.
    Rigidbody* rb = collider.staticOnly() ? nullptr : collider.gameObject().GetComponent<Rigidbody>();
    if (rb && !rb->enabled()) rb = nullptr;
    // One simulated body per object: the first collider takes the rigidbody.
    if (rb && rb->body_) rb = nullptr;
    if (rb) {
        // Mass 0 means immovable to Bullet, so kinematic bodies get exactly that. A dynamic body
        // gets at least 0.001, even if its mass field is 0 or negative.
        const float mass = rb->isKinematic ? 0.0f : std::max(rb->mass, 1e-3f);
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) body->shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body->shape.get(), inertia);
        info.m_startWorldTransform = pose;
        info.m_restitution = rb->bounciness;
        info.m_friction = rb->friction;
        info.m_linearDamping = rb->linearDamping;
        info.m_angularDamping = rb->angularDamping;
        auto rigid = std::make_unique<btRigidBody>(info);
        if (rb->isKinematic) {
            rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // A kinematic body that fell asleep would stop affecting what touches it, so it is
            // kept awake for as long as it exists.
            rigid->setActivationState(DISABLE_DEACTIVATION);
        } else {
            // Must be set before addRigidBody, which otherwise gives the body the world's gravity.
            // It also keeps later SetGravity calls from changing this body.
            if (!rb->useGravity) rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            // Takes up the velocities that Remove saved, so a moving body rebuilt by Refresh
            // carries on.
            rigid->setLinearVelocity(ToBt(rb->velocity_));
            rigid->setAngularVelocity(ToBt(rb->angularVelocity_));
            // Small fast bodies (grenades) must not tunnel through thin walls.
            btVector3 c;
            btScalar r;
            body->shape->getBoundingSphere(c, r);
            // Bullet sweeps the body whenever one step moves it farther than the threshold. With a
            // bounding radius of 0.1 that is 0.05 per step, or 3 units per second at 60 steps a
            // second.
            rigid->setCcdMotionThreshold(r * 0.5f);
            rigid->setCcdSweptSphereRadius(r * 0.5f);
            body->dynamic = true;
            ++impl_->simulated;
        }
        // Contacts with a trigger are still found but push nothing.
        if (collider.isTrigger)
            rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        rigid->setUserPointer(&collider);
        // Claims the rigidbody: the next collider added for this object sees body_ set and becomes
        // a plain collision object.
        rb->body_ = rigid.get();
        body->rigidbody = rb;
        impl_->world.addRigidBody(rigid.get());
        if (!rb->useGravity && !rb->isKinematic) rigid->setGravity(btVector3(0, 0, 0));
        body->object = std::move(rigid);
    } else {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(body->shape.get());
        object->setWorldTransform(pose);
        // Contacts take the moving body's bounciness and friction: Bullet multiplies the two.
        object->setRestitution(1.0f);
        object->setFriction(1.0f);
        if (collider.isTrigger)
            object->setCollisionFlags(object->getCollisionFlags() |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        object->setUserPointer(&collider);
        impl_->world.addCollisionObject(object.get());
        body->object = std::move(object);
    }
    collider.world_ = this;
    // A borrowed pointer. The Body owns the Bullet object and its shape until Remove erases it.
    collider.object_ = body->object.get();
    impl_->bodies.push_back(std::move(body));
}

void PhysicsWorld::Remove(Collider& collider) {
    auto& bodies = impl_->bodies;
    auto it = std::find_if(bodies.begin(), bodies.end(), [&](auto& b) { return b->collider == &collider; });
    if (it == bodies.end()) return;
    Impl::Body& body = **it;
    if (body.dynamic) --impl_->simulated;
    if (auto* rigid = btRigidBody::upcast(body.object.get())) {
        if (body.rigidbody) {
            // Read while the body still exists, so that a later Add can restore them. Clearing
            // body_ lets another collider claim the rigidbody when it is added.
            body.rigidbody->velocity_ = ToGlm(rigid->getLinearVelocity());
            body.rigidbody->angularVelocity_ = ToGlm(rigid->getAngularVelocity());
            body.rigidbody->body_ = nullptr;
        }
        impl_->world.removeRigidBody(rigid);
    } else {
        impl_->world.removeCollisionObject(body.object.get());
    }
    collider.world_ = nullptr;
    collider.object_ = nullptr;
    // Drops the overlaps this collider was part of, so no pointer to it outlives its body here. If
    // it is added again while still inside a trigger, the entry is reported once more.
    std::erase_if(impl_->touching, [&](auto& p) { return p.first == &collider || p.second == &collider; });
    // Comes last because it frees the Bullet object and its shape, which the world must have let
    // go of first. `body` is a dangling reference afterwards.
    bodies.erase(it);
}

void PhysicsWorld::SceneUnloading(Engine&, Scene& scene) {
    // Remove erases from the body list, so the leaving colliders are gathered first and removed in
    // a second pass. Whether one survives is decided by the root of its hierarchy, not by its own
    // object.
    std::vector<Collider*> leaving;
    for (auto& b : impl_->bodies) {
        const GameObject* root = &b->collider->gameObject();
        while (root->parent()) root = root->parent();
        if (&b->collider->scene() == &scene && !root->survivesSceneLoad()) leaving.push_back(b->collider);
    }
    for (auto* c : leaving) Remove(*c);
}

void PhysicsWorld::SyncTransforms() {
    // A map's boxes are colliders of one object, added one after another: its stamp is read once for all.
    const Transform* last = nullptr;
    std::uint64_t stamp = 0;
    for (auto& b : impl_->bodies) {
        // Bullet owns the pose of a simulated body, and Step overwrites the object's transform
        // with it, so nothing is copied the other way.
        if (b->dynamic) continue;
        const Transform& t = b->collider->transform();
        if (&t != last) {
            last = &t;
            stamp = t.stamp();
        }
        impl_->Sync(*b, stamp);
    }
}

// Brings one collider up to date without waiting for the next step. CharacterController::Move
// calls it before sweeping and again after moving, so that other queries meet the capsule in its
// new place.
void PhysicsWorld::SyncCollider(const Collider& collider) {
    if (auto* b = impl_->Find(collider); b && !b->dynamic) impl_->Sync(*b);
}

void PhysicsWorld::AfterUpdate(Engine& engine) {
    Step(engine.time.deltaTime);
}

void PhysicsWorld::Step(float seconds) {
    // Zero, negative and NaN times all return here, so triggers are not checked either.
    if (!(seconds > 0.0f)) return;
    SyncTransforms();
    // Kinematic bodies are moved by their objects; tell the solver where they went.
    for (auto& b : impl_->bodies)
        if (b->rigidbody && !b->dynamic)
            if (auto* rigid = btRigidBody::upcast(b->object.get()))
                rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
    // Queries, character moves and triggers read the colliders where Sync left them; only simulated
    // bodies (a grenade in flight) need the solver, and a crowd of walkers costs it a pair search a step.
    const int maxSteps = std::min(kMaxSubSteps, static_cast<int>(std::ceil(seconds / kFixedStep)) + 1);
    // The extra step leaves room for time Bullet carried over from earlier frames: 0.02 s is 1.2
    // fixed steps, rounded up to 2, plus 1 makes 3.
    if (impl_->simulated > 0) impl_->world.stepSimulation(seconds, maxSteps, kFixedStep);
    for (auto& b : impl_->bodies) {
        if (!b->dynamic) continue;
        const btTransform& pose = b->object->getWorldTransform();
        const glm::quat rot = ToGlm(pose.getRotation());
        Transform& t = b->collider->transform();
        // Reverses PoseOf: the body's centre less the turned offset is the object's origin, so
        // centre (5, 1, 0) with offset (0, 1, 0) and no rotation gives (5, 0, 0).
        t.SetPositionAndRotation(ToGlm(pose.getOrigin()) - rot * b->offset, rot);
        b->position = t.position();
        b->rotation = t.rotation();
    }
    // Runs after the loop, so handlers find the transforms written back and may add or remove
    // bodies without disturbing an iteration.
    DetectTriggers();
}

void PhysicsWorld::DetectTriggers() {
    struct Entry {
        Handle<GameObject> trigger;
        Handle<GameObject> other;
    };
    // `now` gathers the overlaps that count in this step, and `entries` only those missing from
    // the previous set. An overlap that lasts ten steps is thus reported once, and a pair that
    // parts and meets again is reported again.
    std::set<std::pair<const Collider*, const Collider*>> now;
    std::vector<Entry> entries;
    for (auto& b : impl_->bodies) {
        if (!b->collider->isTrigger) continue;
        // The filter's default rejects triggers, so two overlapping triggers do not report each
        // other.
        QueryFilter filter;
        filter.self = b->object.get();
        Contacts contacts(filter);
        impl_->world.contactTest(b->object.get(), contacts);
        const bool triggerMoves = IsMover(*b->collider);
        for (Collider* other : contacts.hit) {
            // At least one side has to be able to move: a wall that stands inside a fixed trigger
            // zone is no event.
            if (!triggerMoves && !IsMover(*other)) continue;
            const auto key = std::make_pair(static_cast<const Collider*>(b->collider),
                                            static_cast<const Collider*>(other));
            now.insert(key);
            if (!impl_->touching.contains(key))
                entries.push_back({b->collider->gameObject().handle(), other->gameObject().handle()});
        }
    }
    // Must happen before the handlers run. A handler that disables a collider reaches Remove,
    // which edits `touching`, and a later assignment would bring the removed pair back.
    impl_->touching = std::move(now);
    // Handlers may disable or destroy either side; each call checks both are still there.
    for (auto& e : entries) {
        if (e.trigger && e.other) DispatchTriggerEnter(*e.trigger, *e.other);
        if (e.trigger && e.other) DispatchTriggerEnter(*e.other, *e.trigger);
    }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, unsigned layerMask, bool hitTriggers,
                                                const GameObject* ignore) const {
    const float len = glm::length(direction);
    // The negated comparisons refuse NaN along with zero and negative values. An infinite distance
    // is accepted and cut to kMaxRayLength below, which keeps the end point finite.
    if (!(len > 0.0f) || !(maxDistance > 0.0f) || std::isnan(maxDistance)) return std::nullopt;
    const float reach = std::min(maxDistance, kMaxRayLength);
    // The direction need not have unit length: (0, 0, 5) with a distance of 20 ends 20 units along
    // z.
    return Linecast(origin, origin + direction / len * reach, layerMask, hitTriggers, ignore);
}

std::optional<RaycastHit> PhysicsWorld::Linecast(const glm::vec3& start, const glm::vec3& end,
                                                 unsigned layerMask, bool hitTriggers,
                                                 const GameObject* ignore) const {
    const float length = glm::distance(start, end);
    if (!(length > 0.0f)) return std::nullopt;
    ClosestRay ray(ToBt(start), ToBt(end), {layerMask, hitTriggers, false, nullptr, ignore});
    CastRay(impl_->world, ToBt(start), ToBt(end), ray);
    if (!ray.hasHit()) return std::nullopt;
    // HitOf turns the fraction into world units with the segment's length: 0.25 of an 8 unit line
    // is a distance of 2.
    return HitOf(ray.m_hitPointWorld, ray.m_hitNormalWorld, ray.m_closestHitFraction, length,
                 ray.m_collisionObject);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, unsigned layerMask, bool hitTriggers,
                                                 const GameObject* ignore) const {
    std::vector<RaycastHit> hits;
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance > 0.0f) || std::isnan(maxDistance)) return hits;
    const float reach = std::min(maxDistance, kMaxRayLength);
    const glm::vec3 end = origin + direction / len * reach;
    AllRays ray(ToBt(origin), ToBt(end), {layerMask, hitTriggers, false, nullptr, ignore});
    CastRay(impl_->world, ToBt(origin), ToBt(end), ray);
    // Hits are not merged by collider, so a mesh can appear once for each of its triangles that
    // the ray crosses.
    for (int i = 0; i < ray.m_collisionObjects.size(); ++i)
        hits.push_back(HitOf(ray.m_hitPointWorld[i], ray.m_hitNormalWorld[i], ray.m_hitFractions[i], reach,
                             ray.m_collisionObjects[i]));
    // Bullet adds hits in the order its broadphase meets the objects, which says nothing about
    // distance, so the nearest-first order comes from this sort.
    std::sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<GameObject*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                     unsigned layerMask, bool hitTriggers) const {
    std::vector<GameObject*> out;
    if (!(radius > 0.0f)) return out;
    // The probe stays outside the world: contactTest needs only its shape and pose, so both can
    // live on the stack.
    btSphereShape shape(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    // Naming the probe as `self` is how Contacts tells which side of a contact is the collider
    // that was found.
    Contacts contacts({layerMask, hitTriggers, false, &probe});
    impl_->world.contactTest(&probe, contacts);
    // The result lists objects, not colliders, so an object with several colliders inside the
    // sphere appears once.
    for (Collider* c : contacts.hit)
        if (std::find(out.begin(), out.end(), &c->gameObject()) == out.end()) out.push_back(&c->gameObject());
    return out;
}

bool PhysicsWorld::CheckCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                                unsigned layerMask) const {
    if (!(radius > 0.0f)) return false;
    // The capsule stands along y: only the points' difference in height sets its length, and their
    // midpoint is its centre. Points at y 0.5 and 1.5 with radius 0.5 cover y from 0 to 2.
    btCapsuleShape shape(radius, std::abs(point1.y - point0.y));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt((point0 + point1) * 0.5f)));
    Contacts contacts({layerMask, false, false, &probe});
    impl_->world.contactTest(&probe, contacts);
    return !contacts.hit.empty();
}

std::optional<RaycastHit> PhysicsWorld::ShapeCast(const Collider& collider, const glm::vec3& from,
                                                  const glm::vec3& to, unsigned layerMask) const {
    const float length = glm::distance(from, to);
    if (!collider.object_ || !(length > 1e-6f)) return std::nullopt;
    // Bullet sweeps convex shapes only, so a triangle mesh collider gives no hit.
    auto* shape = dynamic_cast<const btConvexShape*>(collider.object_->getCollisionShape());
    if (!shape) return std::nullopt;
    // The shape keeps its body's current rotation all the way. `from` and `to` are places of the
    // shape's centre, not of the object's origin.
    const btQuaternion rot = collider.object_->getWorldTransform().getRotation();
    // The third value set to true lets static and kinematic bodies stop the sweep but not
    // simulated ones.
    ClosestSweep sweep(ToBt(from), ToBt(to), {layerMask, false, true, collider.object_});
    impl_->world.convexSweepTest(shape, btTransform(rot, ToBt(from)), btTransform(rot, ToBt(to)), sweep);
    if (!sweep.hasHit()) return std::nullopt;
    return HitOf(sweep.m_hitPointWorld, sweep.m_hitNormalWorld, sweep.m_closestHitFraction, length,
                 sweep.m_hitCollisionObject);
}

glm::vec3 PhysicsWorld::ComputePenetration(const Collider& collider, const glm::vec3& at,
                                           unsigned layerMask) const {
    if (!collider.object_) return glm::vec3(0.0f);
    btCollisionObject probe;
    // The probe borrows the collider's own shape, so the test can run at `at` without moving the
    // real body. The cast is there because setCollisionShape takes a non-const pointer.
    probe.setCollisionShape(const_cast<btCollisionShape*>(collider.object_->getCollisionShape()));
    probe.setWorldTransform(btTransform(collider.object_->getWorldTransform().getRotation(), ToBt(at)));
    QueryFilter filter{layerMask, false, true, &probe};
    Contacts contacts(filter);
    // The probe stands in for the collider, which must not count as an obstacle to itself.
    struct Skip final : btCollisionWorld::ContactResultCallback {
        Contacts& inner;
        const btCollisionObject* own;
        Skip(Contacts& c, const btCollisionObject* o) : inner(c), own(o) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return ProxyObject(proxy) != own && inner.needsCollision(proxy);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int p0, int i0,
                                 const btCollisionObjectWrapper* b, int p1, int i1) override {
            return inner.addSingleResult(cp, a, p0, i0, b, p1, i1);
        }
    } skip(contacts, collider.object_);
    impl_->world.contactTest(&probe, skip);
    // Stays zero when nothing overlaps, which CharacterController::Move takes as the sign to stop
    // pushing.
    return contacts.push;
}

}  // namespace engine
