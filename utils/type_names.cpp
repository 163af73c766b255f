#include "utils/type_names.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Vennic::Utils {
namespace {

bool Opens(char c) {
    return c == '<' || c == '(' || c == '[';
}
bool Closes(char c) {
    return c == '>' || c == ')' || c == ']';
}

// The position of the bracket that opens the group closed at `close`, or npos.
size_t MatchingOpen(std::string_view s, size_t close) {
    int depth = 0;
    for (size_t i = close + 1; i-- > 0;) {
        if (Closes(s[i])) ++depth;
        if (Opens(s[i]) && --depth == 0) return i;
    }
    return std::string_view::npos;
}

// The position just after the last `separator` that is outside every bracket, or 0.
size_t AfterLastTopLevel(std::string_view s, std::string_view separator) {
    int depth = 0;
    size_t after = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (Opens(s[i])) ++depth;
        if (Closes(s[i]) && depth > 0) --depth;
        if (depth == 0 && s.compare(i, separator.size(), separator) == 0)
            after = i + separator.size();
    }
    return after;
}

}  // namespace

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    return std::string(UnqualifiedName(DemangledTypeName(type)));
}

std::string_view UnqualifiedName(std::string_view qualified) {
    return qualified.substr(AfterLastTopLevel(qualified, "::"));
}

std::string MethodNameOf(std::string_view s) {
    // Template functions end in " [with T = ...]"; lambdas add "::<lambda(...)>" to the
    // function they are written in, which is the name worth showing.
    if (size_t with = s.find(" [with "); with != std::string_view::npos) s = s.substr(0, with);
    if (s.starts_with("<lambda")) return "lambda";
    if (size_t lambda = s.find("::<lambda"); lambda != std::string_view::npos)
        s = s.substr(0, lambda);

    // Drop the parameter list and anything after it (const, noexcept, ref qualifiers).
    const auto dropParameters = [](std::string_view& text) {
        if (size_t close = text.rfind(')'); close != std::string_view::npos) {
            if (size_t open = MatchingOpen(text, close); open != std::string_view::npos)
                text = text.substr(0, open);
        }
    };
    dropParameters(s);
    // A function returning a function pointer reads "R (* ns::F(args))(more)": its name is
    // inside the parentheses that are left.
    while (!s.empty() && s.back() == ')' && s.find("operator") == std::string_view::npos) {
        const size_t open = MatchingOpen(s, s.size() - 1);
        if (open == std::string_view::npos) break;
        s = s.substr(open + 1, s.size() - open - 2);
        while (!s.empty() && (s.front() == '*' || s.front() == '&' || s.front() == ' '))
            s.remove_prefix(1);
        dropParameters(s);
    }

    // Operators are named by their symbol, which the bracket rules below would misread.
    if (size_t op = s.rfind("operator");
        op != std::string_view::npos && (op == 0 || s[op - 1] == ':' || s[op - 1] == ' ')) {
        return std::string(s.substr(op));
    }

    s = s.substr(AfterLastTopLevel(s, " "));  // the return type
    s = UnqualifiedName(s);
    if (!s.empty() && s.back() == '>') {  // explicit template arguments
        if (size_t open = MatchingOpen(s, s.size() - 1); open != std::string_view::npos)
            s = s.substr(0, open);
    }
    return std::string(s);
}

}  // namespace Vennic::Utils
