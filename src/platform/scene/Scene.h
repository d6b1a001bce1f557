#pragma once
// The live scene: every scene object in play, their roots, and destruction.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zindle {

class Behaviour;
class Component;
class Engine;

/// Owns every object in the scene: roots (and through them their descendants) in sibling
/// order, and the list of all objects in creation order. Main thread only.
///
/// Destruction: Destroy defers to the end of the current physics step (when called during
/// one) or the end of the frame; DestroyImmediate acts at once. Either way the subtree's
/// behaviours get OnDisable (if enabled and active) then OnDestroy (if awoken), their routines
/// stop, and every handle to the objects and components tests absent.
class Scene {
  public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return engine_; }

    /// A new active object in this scene (see SceneObject::Create).
    Handle<SceneObject> CreateObject(std::string name, SceneObject* parent = nullptr,
                                     bool rect = false);

    /// The first object active in hierarchy named `name`, depth-first over the roots in order.
    /// A name with "/" is a path from a root ("Canvas/Panel/Button"). Empty when none.
    Handle<SceneObject> Find(std::string_view name) const;
    /// The first active object with the tag, in the same order as Find.
    Handle<SceneObject> FindWithTag(std::string_view tag) const;
    /// Every active object with the tag, in the same order as Find.
    std::vector<Handle<SceneObject>> FindObjectsWithTag(std::string_view tag) const;
    /// The first component of kind T on an active object (creation order); with
    /// includeInactive, on any object.
    template <class T>
    Handle<T> FindObjectOfType(bool includeInactive = false) const {
        for (auto& object : objects_) {
            if (object->IsDestroyed()) continue;
            if (!includeInactive && !object->IsActiveInHierarchy()) continue;
            if (auto found = object->GetComponent<T>()) return found;
        }
        return {};
    }
    template <class T>
    std::vector<Handle<T>> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<Handle<T>> found;
        for (auto& object : objects_) {
            if (object->IsDestroyed()) continue;
            if (!includeInactive && !object->IsActiveInHierarchy()) continue;
            for (auto& component : object->GetComponents<T>()) found.push_back(component);
        }
        return found;
    }

    /// The root objects in order.
    std::vector<Handle<SceneObject>> Roots() const;
    /// Calls `fn` on each live root in order, without a list of handles; `fn` must not link or
    /// unlink roots.
    template <class Fn>
    void ForEachRoot(Fn&& fn) const {
        for (const auto& root : roots_)
            if (!root->IsDestroyed()) fn(*root);
    }
    /// Every live object, in creation order.
    std::vector<Handle<SceneObject>> Objects() const;
    std::size_t ObjectCount() const { return objects_.size() - uncompacted_; }

    /// Keeps the object's root (and so the object) alive across Unload and Load. Logs a warning
    /// when given a non-root object (its root is kept).
    void KeepAcrossLoads(SceneObject& object);
    bool IsKeptAcrossLoads(const SceneObject& object) const;
    /// Destroys at once every root not kept across loads, with its subtree.
    void Unload();
    /// Unload, then adopt the detached roots in order as the new scene: every Awake of the new
    /// objects runs before Load returns (and before any Start).
    void Load(const std::vector<std::shared_ptr<SceneObject>>& detachedRoots);
    /// Moves a detached root with its subtree into the scene under `parent` (a root when null)
    /// without copying, then runs the Awakes of its active objects in hierarchy order. Throws
    /// std::invalid_argument when `root` is not a detached root.
    Handle<SceneObject> Adopt(const std::shared_ptr<SceneObject>& root,
                              SceneObject* parent = nullptr, bool worldPositionStays = false);

    /// Destroys the object (with its subtree) or component later: at the end of the current
    /// physics step when called in one, otherwise at the end of the frame; after `delaySeconds`
    /// of scaled time when positive. Destroying a transform is refused with an error. Repeated
    /// requests are harmless.
    void Destroy(Object& target, double delaySeconds = 0);
    /// Destroys at once (see the class comment). Also works for detached objects.
    void DestroyImmediate(Object& target) { DestroyNow(target); }
    /// DestroyImmediate for any object, in a scene or detached; needs no Scene instance.
    static void DestroyNow(Object& target);

    /// Carries out due deferred destroys (the engine calls this): at the end of a physics step
    /// (endOfFrame false) those requested during physics steps, at the end of the frame every
    /// due one. Requests made meanwhile are carried out in the same call.
    void ProcessDeferredDestroys(bool endOfFrame = true);
    /// Runs Start on every behaviour waiting for it that is active and enabled (the engine
    /// calls this). Behaviours that become ready meanwhile start in the same call.
    void RunPendingStarts();
    /// One pass of moments: calls `fn` on every behaviour of the scene that is not destroyed, in
    /// attach order. Behaviours added during the pass wait for the next one; one destroyed
    /// during the pass is skipped from then on.
    template <class Fn>
    void ForEachBehaviour(Fn&& fn) {
        ++behaviourPasses_;
        struct Leave {
            Scene& scene;
            ~Leave() {
                if (--scene.behaviourPasses_ == 0 && scene.behavioursDue_) scene.CompactSoon();
            }
        } leave{*this};
        // By index up to the size at the start: entries keep their places during a pass (see
        // Compact), and additions land after `count`.
        const std::size_t count = behaviours_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Behaviour& behaviour = *behaviours_[i];
            if (!behaviour.IsDestroyed()) fn(behaviour);
        }
    }
    /// Destroys every object, kept ones included (engine shutdown).
    void DestroyAll();

    /// Dates the rectangles rect transforms keep: it moves on whenever a rectangle may have
    /// changed (a size, anchor or pivot set, an object linked or unlinked).
    std::uint64_t RectEpoch() const { return rectEpoch_; }
    void RectsChanged() { ++rectEpoch_; }

  private:
    friend class SceneObject;
    friend class Transform;
    friend class Behaviour;

    /// Registers a detached subtree as scene objects (creation order = depth-first).
    void Register(SceneObject& root);
    void RegisterBehaviour(const std::shared_ptr<Behaviour>& behaviour);
    /// Runs the activation moments for every object of the subtree that is active in hierarchy.
    void ActivateTree(SceneObject& root);
    /// Propagates a change of the active-in-hierarchy state below `root`.
    void ActiveStateChanged(SceneObject& root, bool nowActive);
    void QueueStart(const std::shared_ptr<Behaviour>& behaviour);
    static void DestroyObjectNow(SceneObject& object);
    static void DestroyComponentNow(Component& component);
    /// Drops destroyed objects and behaviours from the lists.
    void Compact();
    /// Compact now, or at the end of the destroy pass under way.
    void CompactSoon();
    /// The roots with the entries of objects destroyed in the pass under way gone.
    std::vector<std::shared_ptr<SceneObject>>& RootList();
    /// Takes a destroyed object out of its sibling list: at once outside a destroy pass,
    /// otherwise when the list is next read or the pass ends.
    void UnlinkDestroyed(SceneObject& object);
    /// Removes every entry UnlinkDestroyed left behind.
    void DropUnlinked();
    /// Destroys many objects in one go (deferred destroys, unloading, shutdown): the lists are
    /// compacted once, when the outermost pass ends, instead of after every object.
    class DestroyPass {
      public:
        explicit DestroyPass(Scene& scene) : scene_(scene) { ++scene_.passDepth_; }
        ~DestroyPass();
        DestroyPass(const DestroyPass&) = delete;
        DestroyPass& operator=(const DestroyPass&) = delete;

      private:
        Scene& scene_;
    };

    struct DeferredDestroy {
        std::weak_ptr<Object> target;
        double dueTime;   // scaled time; negative: the next processing point
        bool duringStep;  // requested inside a physics step
    };

    Engine& engine_;
    std::uint64_t rectEpoch_ = 1;
    std::vector<std::shared_ptr<SceneObject>> objects_;
    std::vector<std::shared_ptr<SceneObject>> roots_;
    std::vector<std::shared_ptr<Behaviour>> behaviours_;
    std::vector<std::weak_ptr<Behaviour>> pendingStarts_;
    std::vector<DeferredDestroy> deferred_;
    int passDepth_ = 0;
    bool compactDue_ = false;
    int behaviourPasses_ = 0;       // ForEachBehaviour passes under way
    bool behavioursDue_ = false;    // destroyed behaviours left in behaviours_ until they end
    std::size_t uncompacted_ = 0;   // destroyed objects still in objects_
    std::size_t pendingRoots_ = 0;  // destroyed roots still in roots_
    // Objects destroyed in the pass that still sit in a sibling list, with the owner of that
    // list (null: the roots), kept alive until the list is swept.
    std::vector<std::pair<std::shared_ptr<SceneObject>, std::shared_ptr<SceneObject>>> unlinked_;
};

/// Destroy / DestroyImmediate on the current engine's scene (detached objects need no engine
/// for DestroyImmediate).
void Destroy(Object& target, double delaySeconds = 0);
void DestroyImmediate(Object& target);

}  // namespace zindle
