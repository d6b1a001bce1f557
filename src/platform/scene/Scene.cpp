/*
 * Holds a scene's objects, finds them, takes in detached trees, passes on activity changes and
 * carries out destruction. Destroy only queues a request; ProcessDeferredDestroys picks the due
 * ones and hands them to DestroyNow, which picks the routine for the target's kind. Behaviour
 * callbacks can change the hierarchy at nearly every step, so loops run over copies that hold
 * strong references and check state again. Within a DestroyPass, unlinking and compaction wait
 * until the outermost pass ends, so roots_ and objects_ can list destroyed objects and their
 * readers must skip them.
 */
#include "platform/scene/Scene.h"

#include "platform/base/Log.h"
#include "platform/base/SafeCall.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>

namespace zindle {

namespace {

using ObjectList = std::vector<std::shared_ptr<SceneObject>>;

/// The subtree in depth-first order; with activeOnly, objects whose own flag is off are left
/// out with their subtrees (the root is always in).
void CollectTree(const std::shared_ptr<SceneObject>& root, bool activeOnly, ObjectList& out) {
    out.push_back(root);
    for (std::size_t i = 0; i < root->GetTransform().ChildCount(); ++i) {
        SceneObject& child = root->GetTransform().GetChild(i).GetSceneObject();
        if (child.IsDestroyed() || (activeOnly && !child.activeSelf())) continue;
        CollectTree(std::static_pointer_cast<SceneObject>(child.shared_from_this()), activeOnly,
                    out);
    }
}

ObjectList Tree(SceneObject& root, bool activeOnly) {
    ObjectList tree;
    CollectTree(std::static_pointer_cast<SceneObject>(root.shared_from_this()), activeOnly, tree);
    return tree;
}

/// Depth-first over the active hierarchy below the roots, until `visit` returns false.
bool VisitActive(const ObjectList& roots, const std::function<bool(SceneObject&)>& visit) {
    // Each root's tree is gathered whole before its first visit, so stopping early saves only the
    // remaining visits and the later roots.
    for (auto& root : ObjectList(roots)) {
        if (root->IsDestroyed() || !root->activeSelf()) continue;
        for (auto& object : Tree(*root, true))
            if (!visit(*object)) return false;
    }
    return true;
}

// Rounds of follow-up work (starts that start more, destroys that destroy more) a single call
// carries out before it leaves the rest for the next call; guards against endless chains.
constexpr int kMaxRounds = 1000;

}  // namespace

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() = default;

Handle<SceneObject> Scene::CreateObject(std::string name, SceneObject* parent, bool rect) {
    // Both checks come before anything is made, so a refused call leaves the scene as it was.
    if (parent != nullptr && parent->GetScene() != this)
        throw std::invalid_argument("CreateObject: the parent is not in this scene");
    if (parent != nullptr && parent->IsDestroyed())
        throw MissingObjectError("CreateObject: the parent is destroyed");
    auto object = SceneObject::Make(std::move(name), rect);
    object->scene_ = this;
    objects_.push_back(object);
    object->transform_->Link(parent != nullptr ? parent->transform_ : nullptr);
    if (object->IsActiveInHierarchy()) object->transform_->SetInActiveHierarchy(true);
    return Handle<SceneObject>(object);
}

Handle<SceneObject> Scene::Find(std::string_view name) const {
    // "/Canvas/Panel/Title" splits into the root name "Canvas" and the rest "Panel/Title", which
    // is looked up below that root. "/Canvas" has no slash left once the first is gone, so it is
    // searched for by name at every depth.
    if (name.starts_with('/')) name.remove_prefix(1);  // "/Canvas/x": a path from a root
    auto slash = name.find('/');
    if (slash != std::string_view::npos) {
        std::string_view first = name.substr(0, slash);
        // Several roots may share the name; the next one is tried when the path is missing or
        // leads to an inactive object below this one.
        for (auto& root : roots_) {
            if (root->IsDestroyed() || !root->activeSelf() || root->GetName() != first) continue;
            auto found = root->GetTransform().Find(name.substr(slash + 1));
            if (found && found->GetSceneObject().IsActiveInHierarchy())
                return found->GetSceneObject().Self();
        }
        return {};
    }
    Handle<SceneObject> found;
    VisitActive(roots_, [&](SceneObject& object) {
        if (object.GetName() != name) return true;
        found = object.Self();
        return false;
    });
    return found;
}

Handle<SceneObject> Scene::FindWithTag(std::string_view tag) const {
    Handle<SceneObject> found;
    VisitActive(roots_, [&](SceneObject& object) {
        if (!object.CompareTag(tag)) return true;
        found = object.Self();
        return false;
    });
    return found;
}

std::vector<Handle<SceneObject>> Scene::FindObjectsWithTag(std::string_view tag) const {
    std::vector<Handle<SceneObject>> found;
    VisitActive(roots_, [&](SceneObject& object) {
        if (object.CompareTag(tag)) found.push_back(object.Self());
        return true;
    });
    return found;
}

std::vector<Handle<SceneObject>> Scene::Roots() const {
    std::vector<Handle<SceneObject>> roots;
    // A root destroyed in a pass still under way can remain in roots_ until that pass ends.
    for (auto& root : roots_)
        if (!root->IsDestroyed()) roots.emplace_back(root);
    return roots;
}

std::vector<Handle<SceneObject>> Scene::Objects() const {
    std::vector<Handle<SceneObject>> objects;
    for (auto& object : objects_)
        if (!object->IsDestroyed()) objects.emplace_back(object);
    return objects;
}

void Scene::KeepAcrossLoads(SceneObject& object) {
    if (object.GetScene() != this) {
        Log::Warning("KeepAcrossLoads: \"" + object.GetName() + "\" is not in the scene");
        return;
    }
    SceneObject& root = object.GetTransform().Root().GetSceneObject();
    if (&root != &object)
        Log::Warning("KeepAcrossLoads: \"" + object.GetName() + "\" is not a root; its root \"" +
                     root.GetName() + "\" is kept instead");
    // The flag goes on the root because Unload looks at roots alone. IsKeptAcrossLoads reads it
    // from the current root too, so an object moved under another root takes that root's answer.
    root.keptAcrossLoads_ = true;
}

bool Scene::IsKeptAcrossLoads(const SceneObject& object) const {
    return object.GetTransform().Root().GetSceneObject().keptAcrossLoads_;
}

void Scene::Unload() {
    // Holds back unlinking and compaction, so the lists are tidied once rather than after each
    // root.
    DestroyPass pass(*this);
    for (auto& root : ObjectList(roots_))
        if (!root->keptAcrossLoads_) DestroyObjectNow(*root);
}

void Scene::Load(const std::vector<std::shared_ptr<SceneObject>>& detachedRoots) {
    // All roots are checked before Unload, so a bad list throws while the old scene is still
    // intact.
    for (auto& root : detachedRoots)
        if (!root || !root->IsDetached() || root->GetTransform().ParentPtr() != nullptr)
            throw std::invalid_argument("Load: every root must be a detached root");
    Unload();
    // Every object of the new scene exists before the first Awake, so Awake can find them all.
    for (auto& root : detachedRoots) {
        // ActiveStateChanged passes over objects whose scene_ is not this scene, so registration
        // has to come before activation.
        Register(*root);
        root->transform_->Link(nullptr);
    }
    for (auto& root : detachedRoots)
        if (root->IsActiveInHierarchy()) ActiveStateChanged(*root, true);
}

Handle<SceneObject> Scene::Adopt(const std::shared_ptr<SceneObject>& root, SceneObject* parent,
                                 bool worldPositionStays) {
    if (!root || !root->IsDetached() || root->GetTransform().ParentPtr() != nullptr ||
        root->IsDestroyed())
        throw std::invalid_argument("Adopt: expects a live detached root");
    if (parent != nullptr && (parent->GetScene() != this || parent->IsDestroyed()))
        throw std::invalid_argument("Adopt: the parent is not a live object of this scene");
    Transform& transform = *root->transform_;
    // The world placement is read before Link, because afterwards the same getters would answer
    // relative to the new parent. SetWorldPlacement then puts it back: a root at x = 5 adopted
    // under a parent at x = 10 stays at x = 5.
    glm::vec3 position = transform.GetPosition();
    glm::quat rotation = transform.GetRotation();
    glm::vec3 scale = transform.GetLossyScale();
    Register(*root);
    transform.Link(parent != nullptr ? parent->transform_ : nullptr);
    if (worldPositionStays) transform.SetWorldPlacement(position, rotation, scale);
    if (root->IsActiveInHierarchy()) ActiveStateChanged(*root, true);
    return root->Self();
}

void Scene::Register(SceneObject& root) {
    // Inactive objects are included: they belong to the scene as well and may be activated later.
    for (auto& object : Tree(root, false)) {
        object->scene_ = this;
        objects_.push_back(object);
        for (auto& component : object->components_) {
            if (auto behaviour = KindCast<Behaviour>(component)) RegisterBehaviour(behaviour);
        }
    }
}

void Scene::RegisterBehaviour(const std::shared_ptr<Behaviour>& behaviour) {
    behaviours_.push_back(behaviour);
}

void Scene::ActiveStateChanged(SceneObject& root, bool nowActive) {
    // The objects whose state follows the root: those not switched off themselves.
    for (auto& object : Tree(root, true)) {
        // A callback for an earlier object may have destroyed this one or taken it out of the
        // scene.
        if (object->IsDestroyed() || object->GetScene() != this) continue;
        if (object->IsActiveInHierarchy() != nowActive) continue;  // changed again meanwhile
        // Callbacks may add or remove components, which would upset a loop over the live list.
        auto components = object->components_;
        for (auto& component : components) {
            if (component->IsDestroyed()) continue;
            auto* behaviour = KindCast<Behaviour>(component.get());
            // The two branches mirror each other: the flag goes on before the activation notice
            // and off after the deactivation notice, so the behaviour is marked as in the active
            // hierarchy during both.
            if (nowActive) {
                component->SetInActiveHierarchy(true);
                if (behaviour != nullptr) behaviour->NotifyActivated();
            } else {
                if (behaviour != nullptr) behaviour->NotifyDeactivated();
                component->SetInActiveHierarchy(false);
            }
        }
    }
}

void Scene::QueueStart(const std::shared_ptr<Behaviour>& behaviour) {
    // Held weakly: a behaviour freed before its turn is simply passed over in RunPendingStarts.
    pendingStarts_.push_back(behaviour);
}

void Scene::RunPendingStarts() {
    for (int round = 0; round < kMaxRounds && !pendingStarts_.empty(); ++round) {
        // The batch is moved out first, so starts queued by a running Start go into a fresh list
        // and are taken in the next round of this same call.
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& weak : batch)
            if (auto behaviour = weak.lock()) behaviour->RunStartIfDue();
    }
}

void Scene::Destroy(Object& target, double delaySeconds) {
    if (target.IsDestroyed()) return;
    if (dynamic_cast<Transform*>(&target) != nullptr) {
        Log::Error("Destroy: a transform cannot be destroyed on its own; destroy its object");
        return;
    }
    const Time& time = engine_.GetTime();
    // A due time of -1 marks a request without delay. A delay of 2.5 asked for at frame time 10 is
    // due at 12.5.
    double due = delaySeconds > 0 ? time.frameTime() + delaySeconds : -1.0;
    // The last field is true only for an undelayed request made inside a fixed step, which lets
    // the request go before the end of the frame.
    deferred_.push_back({target.weak_from_this(), due, time.inFixedStep() && delaySeconds <= 0});
}

void Scene::ProcessDeferredDestroys(bool endOfFrame) {
    if (deferred_.empty()) return;
    DestroyPass pass(*this);
    const double now = engine_.GetTime().frameTime();
    // Destroying a target can queue further requests; another round picks up those that are ready
    // at once.
    for (int round = 0; round < kMaxRounds; ++round) {
        std::vector<std::shared_ptr<Object>> due;
        std::vector<DeferredDestroy> later;
        for (auto& request : deferred_) {
            auto target = request.target.lock();
            if (!target || target->IsDestroyed()) continue;
            // Delayed requests go only at the end of a frame. Undelayed ones go there too, or at
            // an earlier call if they were made during a fixed step. The small tolerance absorbs
            // rounding: 0.1 + 0.2 comes out just above 0.3 in doubles, yet counts as due at 0.3.
            bool ready = request.dueTime < 0 ? (endOfFrame || request.duringStep)
                                             : endOfFrame && request.dueTime <= now + 1e-9;
            if (ready) {
                due.push_back(std::move(target));
            } else {
                later.push_back(request);
            }
        }
        // The remaining list must be in place before anything is destroyed, since callbacks that
        // call Destroy append to deferred_; assigning it afterwards would lose their requests.
        deferred_ = std::move(later);
        if (due.empty()) return;
        for (auto& target : due) DestroyNow(*target);
    }
}

void Scene::DestroyNow(Object& target) {
    if (target.IsDestroyed()) return;
    if (auto* object = dynamic_cast<SceneObject*>(&target)) {
        DestroyObjectNow(*object);
    } else if (dynamic_cast<Transform*>(&target) != nullptr) {
        Log::Error(
            "DestroyImmediate: a transform cannot be destroyed on its own; destroy its "
            "object");
    } else if (auto* component = dynamic_cast<Component*>(&target)) {
        DestroyComponentNow(*component);
    } else {
        target.MarkDestroyed();
    }
}

void Scene::DestroyObjectNow(SceneObject& object) {
    // The second test stops re-entry: a callback that destroys an object of a tree already on its
    // way out returns here.
    if (object.IsDestroyed() || object.destroying_) return;
    // The scene's lists may hold the last strong references; this one keeps `object` valid to the
    // end of the function.
    auto keep = std::static_pointer_cast<SceneObject>(object.shared_from_this());
    ObjectList tree = Tree(object, false);
    // Every node is flagged before the first callback, so none of them can be destroyed separately
    // halfway through.
    for (auto& node : tree) node->destroying_ = true;

    // OnDisable (and routines stopping) for the whole tree first, then OnDestroy.
    for (auto& node : tree) {
        auto components = node->components_;
        for (auto& component : components) {
            if (auto* behaviour = KindCast<Behaviour>(component.get()))
                behaviour->NotifyDeactivated();
            component->SetInActiveHierarchy(false);
        }
    }
    for (auto& node : tree) {
        // Copied afresh, because the OnDisable callbacks above may have changed the list.
        auto components = node->components_;
        for (auto& component : components) {
            if (auto* behaviour = KindCast<Behaviour>(component.get()))
                behaviour->NotifyDestroying();
            SafeCall(component.get(), "OnComponentDestroyed",
                     [&] { component->OnComponentDestroyed(); });
        }
    }
    Scene* scene = object.scene_;
    for (auto& node : tree) {
        // Marking waits until every callback has run, so handles between objects of the tree still
        // resolve inside OnDestroy.
        for (auto& component : node->components_) component->MarkDestroyed();
        node->MarkDestroyed();
        if (scene != nullptr && node->scene_ == scene) ++scene->uncompacted_;
    }
    if (scene != nullptr) {
        // Only the top of the tree is unlinked; the nodes below stay attached to it and go with
        // it.
        scene->UnlinkDestroyed(object);
        scene->CompactSoon();
    } else {
        // A detached tree is in no scene list, so there is nothing to compact.
        object.transform_->Unlink();
    }
}

void Scene::DestroyComponentNow(Component& component) {
    if (component.IsDestroyed()) return;
    // Erasing the component from its owner's list below may drop the last other reference, and its
    // fields are still written after that.
    auto keep = std::static_pointer_cast<Component>(component.shared_from_this());
    auto* behaviour = KindCast<Behaviour>(&component);
    if (behaviour != nullptr) {
        if (behaviour->destroying_) return;
        behaviour->NotifyDestroying();
    }
    component.SetInActiveHierarchy(false);
    SafeCall(&component, "OnComponentDestroyed", [&] { component.OnComponentDestroyed(); });
    component.MarkDestroyed();
    SceneObject* owner = component.IsAttached() ? component.owner_ : nullptr;
    if (owner == nullptr) return;
    owner->MarkSubtreeChanged();
    auto& list = owner->components_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    component.owner_ = nullptr;
    component.ownerRef_.reset();
    // Takes a destroyed behaviour out of behaviours_.
    if (owner->scene_ != nullptr) owner->scene_->CompactSoon();
}

void Scene::Compact() {
    std::erase_if(objects_, [](const auto& object) { return object->IsDestroyed(); });
    // A pass of moments under way indexes behaviours_: they leave it when the pass ends.
    behavioursDue_ = behaviourPasses_ > 0;
    if (!behavioursDue_)
        std::erase_if(behaviours_, [](const auto& behaviour) { return behaviour->IsDestroyed(); });
    uncompacted_ = 0;
    compactDue_ = false;
}

void Scene::CompactSoon() {
    // Compact walks the complete lists. Unloading 300 roots sets compactDue_ 300 times within the
    // pass and compacts once at its end.
    if (passDepth_ > 0) {
        compactDue_ = true;
    } else {
        Compact();
    }
}

std::vector<std::shared_ptr<SceneObject>>& Scene::RootList() {
    // Roots whose unlinking was put off are dropped before the list is handed out, so a reference
    // or iterator into roots_ should not be kept across this call.
    if (pendingRoots_ > 0) Transform::DropUnlinked(roots_, pendingRoots_);
    return roots_;
}

void Scene::UnlinkDestroyed(SceneObject& object) {
    Transform& transform = *object.transform_;
    // With no pass open, nothing would come along later to finish the unlinking, so it is done at
    // once.
    if (passDepth_ == 0 || transform.unlinkPending_) {
        transform.Unlink();
        return;
    }
    auto self = std::static_pointer_cast<SceneObject>(object.shared_from_this());
    if (Transform* parent = transform.parent_) {
        auto owner =
            std::static_pointer_cast<SceneObject>(parent->GetSceneObject().shared_from_this());
        transform.UnlinkLater(parent->pendingChildren_);
        // Holding the parent's object as well keeps its child list valid until DropUnlinked; a
        // null owner stands for the root list.
        unlinked_.emplace_back(std::move(self), std::move(owner));
    } else {
        transform.UnlinkLater(pendingRoots_);
        unlinked_.emplace_back(std::move(self), nullptr);
    }
}

void Scene::DropUnlinked() {
    // Moved into a local, which keeps the objects and their owners alive until every list has been
    // tidied.
    auto unlinked = std::move(unlinked_);
    unlinked_.clear();
    for (auto& [object, owner] : unlinked) {
        if (owner != nullptr) {
            // Called for its effect on the pending children, not for its result; RootList does the
            // same for roots.
            owner->transform_->Children();
        } else {
            RootList();
        }
    }
}

Scene::DestroyPass::~DestroyPass() {
    // Passes nest, and only the outermost one tidies up, when the depth returns to 0.
    if (--scene_.passDepth_ > 0) return;
    scene_.DropUnlinked();
    if (scene_.compactDue_) scene_.Compact();
}

void Scene::DestroyAll() {
    DestroyPass pass(*this);
    // OnDestroy may create objects (an explosion on the way out); take those too.
    for (int round = 0; round < kMaxRounds && !RootList().empty(); ++round)
        for (auto& root : ObjectList(roots_)) DestroyObjectNow(*root);
    // Cleared last, so that requests and starts queued by the callbacks above are dropped too.
    deferred_.clear();
    pendingStarts_.clear();
}

void Destroy(Object& target, double delaySeconds) {
    // Needs a running engine, and the target stays live until ProcessDeferredDestroys reaches the
    // request.
    Engine::Current().GetScene().Destroy(target, delaySeconds);
}

void DestroyImmediate(Object& target) {
    // Needs no current engine, so it also serves detached objects; the callbacks have run by the
    // time it returns.
    Scene::DestroyNow(target);
}

}  // namespace zindle
