/*
 * Holds the parts of the single-instance lookup that need no template: the search through the
 * loaded scenes and the text of the failure message. The search takes each root's components in
 * turn and leaves the type test to the caller's match function.
 */
#include "platform/engine/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/EngineState.h"
#include "platform/base/Log.h"

namespace kav::detail {

Component* FindComponent(bool (*match)(Component*)) {
    auto& st = State();
    for (Scene* s : {st.persistent.get(), st.active.get()}) {
        if (!s) continue;
        for (GameObject* root : s->rootObjects()) {
            // A root being destroyed rules out its whole tree.
            if (root->isDestroying()) continue;
            for (Component* c : root->GetComponentsInChildren<Component>(true))
                if (!c->isDestroying() && match(c)) return c;
        }
    }
    return nullptr;
}

std::string ReadableTypeName(const char* mangledName) {
    int status = 0;
    // __cxa_demangle returns a malloc buffer, hence the free deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangledName, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangledName;
    // Cuts after the last "::", so "kav::Foo" becomes "Foo".
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

void LogMissingInstance(const std::string& typeName) {
    Log::Error("An instance of {} is needed in the scene, but there is none.", typeName);
}

}  // namespace kav::detail
