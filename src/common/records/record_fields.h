// One description per record type drives everything a record needs: its conversion to the
// keyed-file engine's value list and back, and the field template the file is created with.
//
// A record struct lists its fields once, in template order, from a static constexpr fields():
//
//   static constexpr auto fields() {
//     using R = CounterRecord;
//     return std::tuple{field(&R::CounterValue), field(&R::CounterText)};
//   }
//
// and inherits toRecord(), fromRecord() and templateText() from RecordType<itself>. Member types
// map to template codes: QString "$" (stored as UTF-8), double "#", int16_t "%", int32_t "&";
// std::array<E, n> is an array "A<n>" of E whose elements follow one another in the record.
// indexed(&R::f, n) adds "x<n>" (indexedX gives the upper-case "X<n>" a few files are created
// with); spread(&R::a) writes an array as n separate template fields, for files whose template
// spells every element out ("#############") while the code wants them as one array.
#pragma once

#include "isam/isam.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

namespace zenfo {

namespace records {

template <typename V>
struct ScalarCodec; // only the four stored scalar types have one

template <>
struct ScalarCodec<QString> {
  using Stored = std::string;
  static constexpr char code = '$';
  static Stored store(const QString& v) { return v.toStdString(); }
  static QString load(const Stored& s) { return QString::fromStdString(s); }
};

template <typename N>
struct NumberCodec {
  using Stored = N;
  static Stored store(N v) { return v; }
  static N load(N v) { return v; }
};
template <>
struct ScalarCodec<double> : NumberCodec<double> {
  static constexpr char code = '#';
};
template <>
struct ScalarCodec<int16_t> : NumberCodec<int16_t> {
  static constexpr char code = '%';
};
template <>
struct ScalarCodec<int32_t> : NumberCodec<int32_t> {
  static constexpr char code = '&';
};

template <typename M>
struct MemberShape {
  using Element = M;
  static constexpr std::size_t count = 1;
  static constexpr bool isArray = false;
};
template <typename E, std::size_t N>
struct MemberShape<std::array<E, N>> {
  using Element = E;
  static constexpr std::size_t count = N;
  static constexpr bool isArray = true;
};

enum class IndexMark : char { None = 0, Lower = 'x', Upper = 'X' };

template <typename Owner, typename Member>
struct FieldDef {
  using Shape = MemberShape<Member>;
  using Codec = ScalarCodec<typename Shape::Element>;

  Member Owner::*member;
  int indexLength = 0;
  IndexMark mark = IndexMark::None;
  bool spread = false;

  // Fields this one takes in the template (a spread array counts each element).
  constexpr std::size_t templateFields() const { return spread ? Shape::count : 1; }
};

template <typename Owner, typename Member>
constexpr FieldDef<Owner, Member> field(Member Owner::*member) {
  return {member};
}

template <typename Owner>
constexpr FieldDef<Owner, QString> indexed(QString Owner::*member, int length) {
  return {member, length, IndexMark::Lower};
}

template <typename Owner>
constexpr FieldDef<Owner, QString> indexedX(QString Owner::*member, int length) {
  return {member, length, IndexMark::Upper};
}

template <typename Owner, typename E, std::size_t N>
constexpr FieldDef<Owner, std::array<E, N>> spread(std::array<E, N> Owner::*member) {
  return {member, 0, IndexMark::None, true};
}

// The first n fields of a description: a file whose template is a shorter form of another's.
template <std::size_t N, typename Tuple>
constexpr auto firstFields(const Tuple& all) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::tuple{std::get<I>(all)...};
  }(std::make_index_sequence<N>{});
}

template <typename Tuple>
constexpr std::size_t valueCountOf(const Tuple& fields) {
  return std::apply([](const auto&... f) { return (std::size_t{0} + ... + std::decay_t<decltype(f)>::Shape::count); },
                    fields);
}

template <typename Tuple>
constexpr std::size_t fieldCountOf(const Tuple& fields) {
  return std::apply([](const auto&... f) { return (std::size_t{0} + ... + f.templateFields()); }, fields);
}

// Appends one field's codes ("x30$", "A61#", or n times "#" when spread), comma-separated.
void appendTemplateCodes(std::string& text, char code, std::size_t count, bool isArray, bool spread,
                         IndexMark mark, int indexLength);

template <typename Tuple>
std::string templateTextOf(const Tuple& fields) {
  std::string text;
  std::apply(
      [&](const auto&... f) {
        (appendTemplateCodes(text, std::decay_t<decltype(f)>::Codec::code, std::decay_t<decltype(f)>::Shape::count,
                             std::decay_t<decltype(f)>::Shape::isArray, f.spread, f.mark, f.indexLength),
         ...);
      },
      fields);
  return text;
}

template <typename T, typename Tuple>
isam::Record toRecordOf(const T& rec, const Tuple& fields) {
  isam::Record out;
  out.reserve(valueCountOf(fields));
  std::apply(
      [&](const auto&... f) {
        auto put = [&](const auto& def) {
          using Def = std::decay_t<decltype(def)>;
          const auto& value = rec.*(def.member);
          if constexpr (Def::Shape::isArray) {
            for (const auto& element : value)
              out.emplace_back(Def::Codec::store(element));
          } else {
            out.emplace_back(Def::Codec::store(value));
          }
        };
        (put(f), ...);
      },
      fields);
  return out;
}

// Whether the member pointer `p` is `M` (false when their types differ).
template <auto M, typename P>
constexpr bool isMember(P p) {
  if constexpr (std::is_same_v<P, decltype(M)>)
    return p == M;
  else
    return false;
}

template <auto... Ms, typename P>
constexpr bool isOneOf([[maybe_unused]] P p) {
  return (isMember<Ms>(p) || ...);
}

// Per field of T's description, whether it is one of `Members`.
template <typename T, auto... Members>
constexpr auto takenFieldsOf() {
  constexpr auto fields = T::fields();
  std::array<bool, std::tuple_size_v<std::remove_const_t<decltype(fields)>>> taken{};
  std::size_t i = 0;
  std::apply([&](const auto&... f) { ((taken[i++] = isOneOf<Members...>(f.member)), ...); }, fields);
  return taken;
}

// Every field of a description marked taken.
template <typename Tuple>
constexpr auto everyFieldOf() {
  std::array<bool, std::tuple_size_v<std::remove_cvref_t<Tuple>>> taken{};
  taken.fill(true);
  return taken;
}

// As fromRecordOf, but only the fields `taken` marks are written into `out`, straight into it
// (the others keep what `out` held). The values of every field are still checked against their
// stored types, so a record that fromRecordOf would refuse is refused here too; `out` is then
// partly written.
template <typename T, typename Tuple, std::size_t N>
[[nodiscard]]
bool fromRecordTakenOf(const isam::Record& values, T& out, const Tuple& fields, const std::array<bool, N>& taken) {
  if (values.size() != valueCountOf(fields))
    return false;
  std::size_t pos = 0;
  std::size_t field = 0;
  return std::apply(
      [&](const auto&... f) {
        auto get = [&](const auto& def) {
          using Def = std::decay_t<decltype(def)>;
          using Stored = typename Def::Codec::Stored;
          if (!taken[field++]) {
            for (std::size_t i = 0; i < Def::Shape::count; ++i)
              if (!std::holds_alternative<Stored>(values[pos++]))
                return false;
            return true;
          }
          auto take = [&](auto& target) {
            const auto* stored = std::get_if<Stored>(&values[pos++]);
            if (!stored)
              return false;
            target = Def::Codec::load(*stored);
            return true;
          };
          auto& value = out.*(def.member);
          if constexpr (Def::Shape::isArray) {
            for (auto& element : value)
              if (!take(element))
                return false;
            return true;
          } else {
            return take(value);
          }
        };
        return (get(f) && ...);
      },
      fields);
}

// Fills `out` from `values` when they have exactly the description's count and types; otherwise
// returns false and leaves `out` as it was. Members the description does not list are reset.
template <typename T, typename Tuple>
[[nodiscard]] bool fromRecordOf(const isam::Record& values, T& out, const Tuple& fields) {
  T result{};
  if (!fromRecordTakenOf(values, result, fields, everyFieldOf<Tuple>()))
    return false;
  out = std::move(result);
  return true;
}

} // namespace records

// Base of every record struct: the conversions, generated from T::fields().
template <typename T>
struct RecordType {
  isam::Record toRecord() const { return records::toRecordOf(static_cast<const T&>(*this), T::fields()); }
  [[nodiscard]]
  static bool fromRecord(const isam::Record& values, T& out) { return records::fromRecordOf(values, out, T::fields()); }
  static std::string templateText() { return records::templateTextOf(T::fields()); }
  static constexpr std::size_t fieldCount() { return records::fieldCountOf(T::fields()); }
  static constexpr std::size_t valueCount() { return records::valueCountOf(T::fields()); }

  bool operator==(const RecordType&) const = default;
};

} // namespace zenfo
