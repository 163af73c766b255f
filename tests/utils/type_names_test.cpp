/*
 * Checks how class and method names are derived. MethodNameOf cuts a bare name out of a compiler's
 * function signature, ShortTypeName shortens a type's name, and the two component bases build
 * strings from such names for a caller inside one of its own methods.
 */
#include "utils/type_names.h"

#include "tests/utils/utils_fixture.h"
#include "utils/base_class.h"
#include "utils/singleton_mono.h"

#include <gtest/gtest.h>

#include <string>

namespace game_test {

class InitScript final : public Vennic::Utils::BaseClass {
  public:
    // Calls the base from inside a named method, because the name returned is that of the caller:
    // here Where.
    std::string Where() const { return ClassMethodName(); }
    std::string Method() const { return MethodName(); }
    std::string Current() const { return CurrentMethodName(); }
    struct Nested {};
};

class Sounds final : public Vennic::Utils::SingletonMono<Sounds> {
  public:
    std::string Both() const { return ClassAndMethodName(); }
    std::string Spaced() const { return ClassMethodName(); }
};

}  // namespace game_test

namespace {

using Vennic::Utils::MethodNameOf;
using Vennic::Utils::ShortTypeName;

TEST(MethodNameOf, ReadsTheBareNameOutOfCompilerSignatures) {
    struct Case {
        const char* signature;
        const char* name;
    };
    // The awkward forms are a return type with spaces and its own ::, a trailing note on template
    // arguments, a lambda that counts as its enclosing function, operators whose symbol is itself
    // a bracket, and a returned function pointer, where the name stands inside the first
    // parentheses.
    const Case cases[] = {
        {"void a::B::Run(int) const", "Run"},
        {"int main()", "main"},
        {"a::B::B()", "B"},
        {"std::vector<int, std::allocator<int> > ns::Foo::Make(std::string)", "Make"},
        {"T ns::Box<T>::Get() [with T = int]", "Get"},
        {"void ns::Foo::Bar(int)::<lambda()>", "Bar"},
        {"void (anonymous namespace)::Helper(const char*)", "Helper"},
        {"void ns::Foo::Put<3>()", "Put"},
        {"bool ns::Foo::operator<(const ns::Foo&) const", "operator<"},
        {"void ns::Foo::operator()(int)", "operator()"},
        {"virtual void ns::Test::TestBody()", "TestBody"},
        {"void (* ns::Table::Lookup(int))(float)", "Lookup"},
    };
    for (const Case& c : cases) EXPECT_EQ(MethodNameOf(c.signature), c.name) << c.signature;
}

TEST(ShortTypeName, DropsNamespacesAndEnclosingClasses) {
    EXPECT_EQ(ShortTypeName(typeid(game_test::InitScript)), "InitScript");
    EXPECT_EQ(ShortTypeName(typeid(game_test::InitScript::Nested)), "Nested");
    // Only the outer name is shortened; the template argument keeps its namespace.
    EXPECT_EQ(ShortTypeName(typeid(Vennic::Utils::SingletonMono<game_test::Sounds>)),
              "SingletonMono<game_test::Sounds>");
}

class NameFunctionsTest : public vennic_test::UtilsFixture {};

TEST_F(NameFunctionsTest, BaseClassNamesTheDynamicTypeAndTheCallingMethod) {
    auto* script = ark::GameObject::Create("Main")->AddComponent<game_test::InitScript>();
    // Called through the base, ClassName still has to give the derived type.
    const Vennic::Utils::BaseClass& asBase = *script;
    EXPECT_EQ(asBase.ClassName(), "InitScript");
    EXPECT_EQ(script->Where(), "InitScript Where ");
    EXPECT_EQ(script->Method(), "Method()");
    EXPECT_EQ(script->Current(), "Current");
}

TEST_F(NameFunctionsTest, SingletonMonoNamesTheClassAndTheCallingMethod) {
    auto* sounds = ark::GameObject::Create("Sounds")->AddComponent<game_test::Sounds>();
    EXPECT_EQ(sounds->Classname(), "Sounds");
    EXPECT_EQ(sounds->Both(), "Sounds.Both");
    EXPECT_EQ(sounds->Spaced(), "Sounds Spaced ");
}

}  // namespace
