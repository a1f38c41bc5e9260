// Component classes by qualified name, so templates and the catalogue can attach a behaviour
// named in data ("Core.Launcher"). A class joins with two lines:
//
//   class Launcher : public engine::Behaviour {
//       REFRACT_COMPONENT("Core.Launcher")
//       ...
//   };
//   REFRACT_REGISTER_COMPONENT(Core::Launcher)      // in Launcher.cpp
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

// Maps class names to plain function pointers, so a factory cannot carry captured state.
class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();

    // False for a name already taken. Returning a value lets the registration macro call this as
    // the initialiser of a constant.
    static bool Register(std::string_view className, Factory factory);
    // Null for a name nobody registered.
    static std::unique_ptr<Component> Create(std::string_view className);
    static bool Has(std::string_view className);
    static std::vector<std::string> Names();
};

} // namespace engine

// Ends in a private section, so members written straight after it are private unless the class
// says otherwise.
#define REFRACT_COMPONENT(NameLiteral)                                                                                           \
public:                                                                                                                          \
    static constexpr std::string_view StaticClassName = NameLiteral;                                                             \
    std::string_view ClassName() const override { return StaticClassName; }                                                      \
                                                                                                                                 \
private:

#define REFRACT_CONCAT_INNER(a, b) a##b
#define REFRACT_CONCAT(a, b) REFRACT_CONCAT_INNER(a, b)
// Use it at global scope in one source file: in a shared header each including file would register
// the class again. Type must be default-constructible, and the six callbacks that NoteIdlePhases
// inspects must be public. The bits are noted here because the concrete class is known only in
// this lambda, and they must be set before Attach reads them.
#define REFRACT_REGISTER_COMPONENT(Type)                                                                                         \
    namespace {                                                                                                                  \
    [[maybe_unused]] const bool REFRACT_CONCAT(s_Registered_, __LINE__) = ::engine::ComponentRegistry::Register(                 \
        Type::StaticClassName, []() -> std::unique_ptr<::engine::Component> {                                                    \
            auto component = std::make_unique<Type>();                                                                           \
            component->template NoteIdlePhases<Type>();                                                                          \
            return component;                                                                                                    \
        });                                                                                                                      \
    }
