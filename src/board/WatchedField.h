#pragma once
// A field that reads and is assigned like a plain value and tells a counter when an assignment turns
// it a way that matters: the readers that skip their work while nothing they read changed keep such
// counters, and every write to the field, wherever it is made, is seen.

namespace zoble {

/// Which assignments of a watched field count as a change.
enum class FieldTurn {
    Any,      ///< any new value
    ToTrue,   ///< false to true
    ToFalse,  ///< true to false
    ToZero,   ///< a value other than zero to zero
};

template <class T, void (*Notify)(), FieldTurn Turn = FieldTurn::Any>
class WatchedField {
public:
    constexpr explicit WatchedField(T v = T{}) : v_(v) {}
    WatchedField(const WatchedField&) = default;
    WatchedField& operator=(const WatchedField& o) { return *this = o.v_; }
    WatchedField& operator=(T v) {
        bool counts;
        if constexpr (Turn == FieldTurn::Any) counts = !(v == v_);
        else if constexpr (Turn == FieldTurn::ToTrue) counts = v && !v_;
        else if constexpr (Turn == FieldTurn::ToFalse) counts = !v && v_;
        else counts = v == T{} && v_ != T{};
        v_ = v;
        if (counts) Notify();
        return *this;
    }
    constexpr operator T() const { return v_; }  // NOLINT: reads as the plain value

private:
    T v_;
};

}  // namespace zoble
