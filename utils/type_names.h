#pragma once
// Names of types and functions as log lines and crash reports show them: the bare class name
// without its namespace, and the bare method name of a call site.
#include <source_location>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Vennic::Utils {

/// The compiler's name of a type in source form, e.g. "Vennic::Game::InitScript".
std::string DemangledTypeName(const std::type_info& type);

/// The type's name without its namespaces or enclosing classes, e.g. "InitScript".
std::string ShortTypeName(const std::type_info& type);

/// The last part of a qualified name, outside template arguments: "a::b::C<x::y>" -> "C<x::y>".
std::string_view UnqualifiedName(std::string_view qualified);

/// The bare function name in a compiler function signature, e.g. "void a::B::Run(int) const" ->
/// "Run". Inside a lambda it names the function the lambda is written in.
std::string MethodNameOf(std::string_view signature);

/// The bare name of the function that holds `where`.
inline std::string MethodNameOf(const std::source_location& where) {
    return MethodNameOf(std::string_view(where.function_name()));
}

}  // namespace Vennic::Utils
