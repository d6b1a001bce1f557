#pragma once
// Base of everything the engine can destroy, and the weak handle through which it is held.

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace zindle {

/// Raised when code reaches through a handle whose object is absent (never created or destroyed).
class MissingObjectError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// An engine object. Owned through std::shared_ptr by whoever holds it (the scene, a bundle, a
/// scene object for its components); everyone else keeps a Handle. A destroyed object stays in
/// memory while a strong reference exists but tests absent through every handle.
class Object : public std::enable_shared_from_this<Object> {
  public:
    Object();
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    /// Unique for the process, increasing in creation order; never reused.
    std::uint64_t InstanceId() const { return instanceId_; }
    /// True once the object has been destroyed (immediately, or when a deferred destroy ran).
    bool IsDestroyed() const { return destroyed_; }

    virtual const std::string& GetName() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

  protected:
    /// For cloning: the copy keeps the name but is a new, live object with an id of its own.
    Object(const Object& other);

    /// Marks the object destroyed; every handle to it tests absent from now on.
    void MarkDestroyed() { destroyed_ = true; }

  private:
    friend class Scene;  // destruction marks objects of every kind
    static std::atomic<std::uint64_t> nextId_;
    std::uint64_t instanceId_;
    bool destroyed_ = false;
    std::string name_;
};

/// A weak handle. Tests false once its object is destroyed or freed; reaching through an absent
/// handle raises MissingObjectError rather than touching freed memory.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const std::shared_ptr<T>& object) : ptr_(object), raw_(object.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(std::shared_ptr<T>(other.Lock())) {}
    /// From a raw pointer to an object that is already owned by a shared_ptr.
    static Handle FromRaw(T* object) {
        if (object == nullptr) return {};
        return Handle(std::static_pointer_cast<T>(std::const_pointer_cast<Object>(
            static_cast<const Object*>(object)->shared_from_this())));
    }

    /// The object, or nullptr when absent.
    T* Get() const {
        auto locked = ptr_.lock();
        if (!locked || static_cast<const Object*>(locked.get())->IsDestroyed()) return nullptr;
        return locked.get();
    }
    /// A strong reference, or empty when absent.
    std::shared_ptr<T> Lock() const {
        auto locked = ptr_.lock();
        if (!locked || static_cast<const Object*>(locked.get())->IsDestroyed()) return nullptr;
        return locked;
    }
    /// As Get without taking a strong reference: for a read that ends before anything else runs,
    /// so nothing can free the object meanwhile.
    T* Peek() const {
        if (raw_ == nullptr || ptr_.expired() || static_cast<const Object*>(raw_)->IsDestroyed())
            return nullptr;
        return raw_;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }
    T& Require() const {
        T* object = Get();
        if (object == nullptr)
            throw MissingObjectError("attempt to use a destroyed or missing object");
        return *object;
    }

    /// The same object seen as U, or an empty handle when it is not a U.
    template <class U>
    Handle<U> As() const {
        return Handle<U>(std::dynamic_pointer_cast<U>(ptr_.lock()));
    }

    /// Identity comparison; two absent handles are equal.
    template <class U>
    bool operator==(const Handle<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  private:
    std::weak_ptr<T> ptr_;
    /// The object ptr_ points to; valid to use only while ptr_ has not expired.
    T* raw_ = nullptr;
};

}  // namespace zindle
