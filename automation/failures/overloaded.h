#pragma once
// A visitor made of one lambda per alternative of a std::variant. Written with no catch-all, it does
// not build when the variant gains an alternative it has no lambda for: how the executor makes a new
// step say what it does, and how every failure kind is said.

namespace pakto {

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace pakto
