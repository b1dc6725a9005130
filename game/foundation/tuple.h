// Tuple<T1, T2>: an immutable pair with value equality, a fixed hash code and a text form.
// Used as a key (the sound-effect table) and for pairs of offsets.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>

namespace game {

namespace tuple_detail {

template <class T>
std::int32_t hashOf(const T& item) {
  if constexpr (std::is_integral_v<T>) {
    return static_cast<std::int32_t>(item);
  } else {
    return static_cast<std::int32_t>(std::hash<T>{}(item));
  }
}

template <class T>
std::int32_t hashOf(const std::optional<T>& item) {
  return item ? hashOf(*item) : 0;  // an absent item counts 0
}

template <class T>
std::string textOf(const T& item) {
  if constexpr (std::is_convertible_v<const T&, std::string>) {
    return std::string(item);
  } else {
    std::ostringstream out;
    out << item;
    return out.str();
  }
}

template <class T>
std::string textOf(const std::optional<T>& item) {
  return item ? textOf(*item) : std::string();
}

}  // namespace tuple_detail

template <class T1, class T2>
class Tuple {
 public:
  Tuple(T1 item1, T2 item2) : item1(std::move(item1)), item2(std::move(item2)) {}

  const T1& Item1() const { return item1; }
  const T2& Item2() const { return item2; }

  bool operator==(const Tuple& o) const { return item1 == o.item1 && item2 == o.item2; }

  /// (17 × 23 + h1) × 23 + h2, in wrapping 32-bit arithmetic.
  std::int32_t hashCode() const {
    const auto h1 = static_cast<std::uint32_t>(tuple_detail::hashOf(item1));
    const auto h2 = static_cast<std::uint32_t>(tuple_detail::hashOf(item2));
    return static_cast<std::int32_t>((17u * 23u + h1) * 23u + h2);
  }

  std::string toString() const {
    return "Tuple(" + tuple_detail::textOf(item1) + ", " + tuple_detail::textOf(item2) + ")";
  }

 private:
  T1 item1;
  T2 item2;
};

/// Equality of possibly absent pairs: two absent pairs are equal; absent never equals present.
template <class T1, class T2>
bool equals(const std::optional<Tuple<T1, T2>>& a, const std::optional<Tuple<T1, T2>>& b) {
  if (!a || !b)
    return !a && !b;
  return *a == *b;
}

}  // namespace game

template <class T1, class T2>
struct std::hash<game::Tuple<T1, T2>> {
  std::size_t operator()(const game::Tuple<T1, T2>& t) const {
    return static_cast<std::size_t>(static_cast<std::uint32_t>(t.hashCode()));
  }
};
