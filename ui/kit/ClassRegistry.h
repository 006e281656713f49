#pragma once
// Classes by name, as the platform finds a delegate or a controller class from a string:
//
//     ClassRegistry::registerClass<UIApplicationDelegate, AppDelegate>("AppDelegate");
//     auto delegate = ClassRegistry::make<UIApplicationDelegate>("AppDelegate");
//
// Each base class has its own name space. Register in main() (or from code main() reaches):
// a registration in an object file nothing refers to would be dropped by the linker.

#include "ui/kit/Create.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace lexivo {

class ClassRegistry {
public:
    template <class Base>
    using Factory = std::function<std::shared_ptr<Base>()>;

    template <class Base>
    static void registerFactory(const std::string& name, Factory<Base> factory) {
        put(typeid(Base), name, [factory] { return std::static_pointer_cast<void>(factory()); });
    }
    // Registers T under `name`; T is made with create<T>() when it has init(), else make_shared.
    template <class Base, class T>
    static void registerClass(const std::string& name) {
        registerFactory<Base>(name, []() -> std::shared_ptr<Base> {
            if constexpr (requires(T & t) { t.init(); }) return lexivo::create<T>();
            else return std::make_shared<T>();
        });
    }
    // A new object of the class registered under `name`, or nullptr when none is.
    template <class Base>
    static std::shared_ptr<Base> make(const std::string& name) {
        return std::static_pointer_cast<Base>(makeAny(typeid(Base), name));
    }
    template <class Base>
    static bool isRegistered(const std::string& name) {
        return has(typeid(Base), name);
    }
    template <class Base>
    static std::vector<std::string> names() {
        return namesOf(typeid(Base));
    }

private:
    static void put(std::type_index base, const std::string& name, std::function<std::shared_ptr<void>()> factory);
    static std::shared_ptr<void> makeAny(std::type_index base, const std::string& name);
    static bool has(std::type_index base, const std::string& name);
    static std::vector<std::string> namesOf(std::type_index base);
};

}  // namespace lexivo
