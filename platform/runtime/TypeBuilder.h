/*
 * Fills a type's Reflection record with callbacks that hide the type behind void pointers. Each
 * registration call captures a member pointer, wraps it in lambdas that convert values through
 * Codec, appends the entry to the record and returns the builder for chaining. The macros at the
 * end run such a chain during static initialisation, so code in other static initialisers can't
 * count on a type being registered yet. Every object pointer handed to a callback must point at
 * the T itself, because the lambdas cast it back without a check.
 */
#pragma once

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/runtime/Component.h"
#include "platform/runtime/ComponentHooks.h"
#include "platform/runtime/Reflection.h"

namespace cd {

// Registers a type's fields and operations once, at start-up:
//
//   CD_REFLECT(Splash_VN) {
//       type.Field("loadingTime", &Splash_VN::loadingTime).Op("LoadMenu", &Splash_VN::LoadMenu);
//   }
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(const char* name) : info_(Reflection::Register(typeid(T), name)) {
        if constexpr (std::is_base_of_v<Component, T>) {
            // Gives the address of the T part, or null when the component is not a T. The field
            // and operation callbacks need this pointer: with multiple inheritance, a Component
            // pointer passed as void* could have a different address.
            info_.cast = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
            info_.isA = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
            info_.hooks = HooksOf<T>();
            // Abstract types and those without a default constructor get no create callback here,
            // but their fields and operations can still be registered.
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                info_.create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
        }
    }

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // Stores the base's type index, not its record, so the base may be registered later than
        // the derived type.
        info_.base = std::type_index(typeid(B));
        return *this;
    }

    template <class F>
    TypeBuilder& Field(const char* name, F T::*member) {
        FieldInfo field;
        field.name = name;
        field.typeName = Codec<F>::Name();
        // The codec works directly on the member, so no setter of the type runs. Use Property when
        // a change must pass through one.
        field.read = [member](void* self, const nlohmann::json& j, RefResolver& r) {
            Codec<F>::Read(j, static_cast<T*>(self)->*member, r);
        };
        field.parse = [member](void* self, std::string_view text, RefResolver& r) {
            Codec<F>::Parse(text, static_cast<T*>(self)->*member, r);
        };
        field.print = [member](const void* self) {
            return Codec<F>::Print(static_cast<const T*>(self)->*member);
        };
        field.copy = [member](const void* from, void* to) {
            static_cast<T*>(to)->*member = static_cast<const T*>(from)->*member;
        };
        // Only types that satisfy Remappable get this callback; for other fields it stays as
        // FieldInfo initialised it.
        if constexpr (Remappable<F>)
            field.remap = [member](void* self, const RefRemap& remap) {
                Codec<F>::Remap(static_cast<T*>(self)->*member, remap);
            };
        info_.fields.push_back(std::move(field));
        return *this;
    }

    // A field kept behind the type's own accessors, for values the type holds in range itself
    // (a fill amount, a slider value): scene files, the console and copies go through the setter.
    template <class F>
    TypeBuilder& Property(const char* name, F (T::*getter)() const, void (T::*setter)(F)) {
        FieldInfo field;
        field.name = name;
        field.typeName = Codec<F>::Name();
        field.read = [setter](void* self, const nlohmann::json& j, RefResolver& r) {
            // The codec fills a temporary first, so if it throws, the setter is not called and the
            // object keeps its old value.
            F value{};
            Codec<F>::Read(j, value, r);
            (static_cast<T*>(self)->*setter)(value);
        };
        field.parse = [setter](void* self, std::string_view text, RefResolver& r) {
            F value{};
            Codec<F>::Parse(text, value, r);
            (static_cast<T*>(self)->*setter)(value);
        };
        field.print = [getter](const void* self) {
            return Codec<F>::Print((static_cast<const T*>(self)->*getter)());
        };
        field.copy = [getter, setter](const void* from, void* to) {
            (static_cast<T*>(to)->*setter)((static_cast<const T*>(from)->*getter)());
        };
        info_.fields.push_back(std::move(field));
        return *this;
    }

    // Const and non-const methods have different pointer types, hence the two overloads. An
    // overloaded method must be cast to one signature before it is passed, or deduction fails.
    template <class R, class... A>
    TypeBuilder& Op(const char* name, R (T::*operation)(A...)) {
        info_.operations.push_back(MakeOp<R, A...>(name, [operation](void* self, A... args) -> R {
            return (static_cast<T*>(self)->*operation)(std::forward<A>(args)...);
        }));
        return *this;
    }
    template <class R, class... A>
    TypeBuilder& Op(const char* name, R (T::*operation)(A...) const) {
        info_.operations.push_back(MakeOp<R, A...>(name, [operation](void* self, A... args) -> R {
            return (static_cast<const T*>(self)->*operation)(std::forward<A>(args)...);
        }));
        return *this;
    }
    template <class R, class... A>
    TypeBuilder& StaticOp(const char* name, R (*operation)(A...)) {
        // The object pointer is ignored, so a static operation can be invoked with null.
        info_.staticOperations.push_back(MakeOp<R, A...>(
            name, [operation](void*, A... args) -> R { return operation(std::forward<A>(args)...); }));
        return *this;
    }
    // Keeps the variable's address, so the variable must outlive the record. Static fields get
    // text parsing and printing only, with no JSON read or copy.
    template <class F>
    TypeBuilder& StaticField(const char* name, F* variable) {
        StaticFieldInfo field;
        field.name = name;
        field.typeName = Codec<F>::Name();
        field.parse = [variable](std::string_view text, RefResolver& r) {
            Codec<F>::Parse(text, *variable, r);
        };
        field.print = [variable] { return Codec<F>::Print(*variable); };
        info_.staticFields.push_back(std::move(field));
        return *this;
    }

  private:
    // Wraps a typed call as one that takes texts and returns text. All arguments are parsed before
    // the call, so a bad one throws without the operation having run. A void operation returns
    // nullopt, which differs from a value that prints as empty text.
    template <class R, class... A, class Call>
    static OperationInfo MakeOp(const char* name, Call call) {
        OperationInfo op;
        op.name = name;
        // Decay turns a parameter such as const std::string& into std::string, giving the parsed
        // value storage of its own.
        op.argumentTypes = {Codec<std::decay_t<A>>::Name()...};
        op.returnsValue = !std::is_void_v<R>;
        op.invoke = [call](void* self, const std::vector<std::string>& texts,
                           RefResolver& resolver) -> std::optional<std::string> {
            // texts must hold at least one entry per parameter, since they are read by position.
            auto args = ParseArguments<std::decay_t<A>...>(texts, resolver, std::index_sequence_for<A...>{});
            if constexpr (std::is_void_v<R>) {
                // Arguments are passed as lvalues from the tuple, so whatever an operation writes
                // to a reference parameter is lost when the tuple goes.
                std::apply([&](auto&... a) { call(self, a...); }, args);
                return std::nullopt;
            } else {
                return std::apply([&](auto&... a) { return Codec<std::decay_t<R>>::Print(call(self, a...)); },
                                  args);
            }
        };
        return op;
    }

    template <class... A, size_t... I>
    static std::tuple<A...> ParseArguments(const std::vector<std::string>& texts, RefResolver& resolver,
                                           std::index_sequence<I...>) {
        // Argument types must be default constructible, as parsing fills existing values. The
        // comma fold runs left to right, so the first bad argument is the one reported.
        std::tuple<A...> args{};
        (ParseArgument<A>(texts[I], std::get<I>(args), resolver, I), ...);
        return args;
    }
    template <class A>
    static void ParseArgument(const std::string& text, A& out, RefResolver& resolver, size_t index) {
        try {
            Codec<A>::Parse(text, out, resolver);
        } catch (const FieldError& error) {
            // Adds the position, counted from 1: a failure at index 1 reads "argument 2: ...".
            // Other exception types pass through unchanged.
            throw FieldError("argument " + std::to_string(index + 1) + ": " + error.what());
        }
    }

    // The callbacks capture member pointers and never this, so the builder can go away once
    // registration is done.
    TypeInfo& info_;
};

}  // namespace cd

// Declares the function, runs it from a static initialiser, then leaves its header open for the
// body written after the macro. Name is pasted into identifiers and also becomes the registered
// name, so it must be a plain identifier, used once per source file.
#define CD_REFLECT_IMPL(Type, Name)                              \
    static void CdReflect_##Name(::cd::TypeBuilder<Type>& type); \
    [[maybe_unused]] static const bool cdReflected_##Name = [] { \
        ::cd::TypeBuilder<Type> builder(#Name);                  \
        CdReflect_##Name(builder);                               \
        return true;                                             \
    }();                                                         \
    static void CdReflect_##Name([[maybe_unused]] ::cd::TypeBuilder<Type>& type)

// Registers `Type` under its own name.
#define CD_REFLECT(Type) CD_REFLECT_IMPL(Type, Type)
// Registers a type whose name needs a namespace: CD_REFLECT_AS(ads::Facade, Facade).
#define CD_REFLECT_AS(Type, Name) CD_REFLECT_IMPL(Type, Name)
