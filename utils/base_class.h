#pragma once
// The base of the game's behaviours: names for log lines and crash reports.
#include "platform/component.h"
#include "utils/type_names.h"

#include <source_location>
#include <string>
#include <typeinfo>

namespace Vennic::Utils {

class BaseClass : public ark::Component {
  public:
    /// The object's own type name, without namespaces, e.g. "InitScript".
    std::string ClassName() const { return ShortTypeName(typeid(*this)); }

    /// The name of the method this is called from.
    static std::string CurrentMethodName(
        std::source_location caller = std::source_location::current()) {
        return MethodNameOf(caller);
    }

    /// The type name, a space, the calling method's name and a space: "InitScript Awake ".
    std::string ClassMethodName(
        std::source_location caller = std::source_location::current()) const {
        return ClassName() + " " + MethodNameOf(caller) + " ";
    }

    /// The calling method's name with parentheses: "Awake()".
    static std::string MethodName(std::source_location caller = std::source_location::current()) {
        return MethodNameOf(caller) + "()";
    }
};

}  // namespace Vennic::Utils
