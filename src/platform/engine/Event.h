#pragma once
// Event<Args...>: an ordered list of handlers, each an object and one of its
// methods (or a free function).
//
// - Subscribing appends; the same handler subscribed twice runs twice.
// - Unsubscribing removes the most recently added registration equal to the
//   handler (same object, same method); an unknown handler is ignored.
// - Raising calls the handlers registered at that moment, in order; a handler
//   that subscribes or unsubscribes while the event is raised changes only
//   later raisings.
// Main thread only. A subscriber must unsubscribe before it is destroyed.

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace kav {

template <typename... Args>
class Event {
public:
    template <typename T>
    void Subscribe(T* object, void (T::*method)(Args...)) {
        handlers_.push_back(Make(object, method));
        ++version_;
    }
    template <typename T>
    void Unsubscribe(T* object, void (T::*method)(Args...)) {
        Remove(Make(object, method));
    }
    void Subscribe(void (*function)(Args...)) {
        handlers_.push_back(Make(function));
        ++version_;
    }
    void Unsubscribe(void (*function)(Args...)) { Remove(Make(function)); }

    /// Calls a snapshot of the handler list.
    void Raise(Args... args) const {
        if (handlers_.empty()) return;
        if (handlers_.size() == 1) {  // common case: no snapshot needed
            auto call = handlers_[0].call;
            call(args...);
            return;
        }
        std::vector<Handler> snapshot = handlers_;
        for (const Handler& h : snapshot) h.call(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    size_t Count() const { return handlers_.size(); }
    bool Empty() const { return handlers_.empty(); }
    /// Drops every handler (tests only; the game never clears an event).
    void ClearForTests() { handlers_.clear(); }

private:
    struct Handler {
        const void* object = nullptr;
        unsigned char method[sizeof(void (Event::*)())* 2] = {};
        size_t methodSize = 0;
        std::function<void(Args...)> call;
        bool SameAs(const Handler& o) const {
            return object == o.object && methodSize == o.methodSize &&
                   std::memcmp(method, o.method, methodSize) == 0;
        }
    };

    template <typename T>
    static Handler Make(T* object, void (T::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(Handler::method), "method pointer too large");
        Handler h;
        h.object = object;
        std::memcpy(h.method, &method, sizeof(method));
        h.methodSize = sizeof(method);
        h.call = [object, method](Args... a) { (object->*method)(a...); };
        return h;
    }
    static Handler Make(void (*function)(Args...)) {
        Handler h;
        std::memcpy(h.method, &function, sizeof(function));
        h.methodSize = sizeof(function);
        h.call = function;
        return h;
    }
    void Remove(const Handler& h) {
        for (size_t i = handlers_.size(); i-- > 0;) {
            if (handlers_[i].SameAs(h)) {
                handlers_.erase(handlers_.begin() + static_cast<long>(i));
                ++version_;
                return;
            }
        }
    }

    std::vector<Handler> handlers_;
    unsigned version_ = 0;
};

}  // namespace kav
