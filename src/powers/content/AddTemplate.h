#pragma once
// Registers a template recipe as a Template resource under its name.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"

namespace kav::PowerTemplates {

inline void AddTemplate(const std::string& name, std::function<GameObject*()> build) {
    Resources::Register<Template>(name, [name, build] { return std::make_shared<Template>(Template{name, build}); });
}

}  // namespace kav::PowerTemplates
