#pragma once
// Singleton<T>: the single-instance accessor of a manager. The first request
// finds the live component of that type in the loaded scenes and caches it;
// with none it logs "An instance of <T> is needed in the scene, but there is
// none." and returns null. The cache empties by itself when the instance is
// destroyed (it is a Ref), so the next request searches again.

#include <string>
#include <typeinfo>

#include "platform/engine/Ref.h"

namespace kav {

class Component;

namespace detail {
/// The first live component of the loaded scenes (persistent scene first) that matches.
Component* FindComponent(bool (*match)(Component*));
/// A type's name without namespaces, from its mangled name.
std::string ReadableTypeName(const char* mangledName);
void LogMissingInstance(const std::string& typeName);
}  // namespace detail

template <typename T>
class Singleton {
public:
    static T* Instance() {
        if (T* t = cache().get()) return t;
        Component* found = detail::FindComponent([](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
        if (!found) {
            detail::LogMissingInstance(detail::ReadableTypeName(typeid(T).name()));
            return nullptr;
        }
        T* t = dynamic_cast<T*>(found);
        cache() = Ref<T>(t);
        return t;
    }
    /// Like Instance() but silent when there is none.
    static T* TryInstance() {
        if (T* t = cache().get()) return t;
        Component* found = detail::FindComponent([](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
        if (!found) return nullptr;
        cache() = Ref<T>(dynamic_cast<T*>(found));
        return cache().get();
    }

private:
    static Ref<T>& cache() {
        static Ref<T> ref;
        return ref;
    }
};

}  // namespace kav
