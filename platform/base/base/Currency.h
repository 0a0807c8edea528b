#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include <QString>

namespace base {

// A currency amount or sum that does not fit the type's range; the message is German.
class CurrencyRangeError : public std::range_error {
public:
    CurrencyRangeError();
};

// 64-bit fixed point with four decimals, as money is summed and averaged.
// Every conversion from floating point, every product and every division is
// rounded to 1/10000 with ties to even; sums of two values are exact. A result
// outside ±922337203685477,5807 throws CurrencyRangeError instead of wrapping.
class Currency {
public:
    static constexpr int64_t kScale = 10000;
    static constexpr int64_t kMaxUnits = INT64_MAX;

    constexpr Currency() = default;
    static constexpr Currency fromUnits(int64_t units)
    {
        Currency c;
        c.units_ = units;
        return c;
    }
    static Currency fromDouble(double value)
    {
        if (auto c = tryFromDouble(value))
            return *c;
        throwRangeError();
    }
    // The amount a double stands for; none when it is not finite or outside the range. Inline: sums
    // over many stored rows convert every value.
    static std::optional<Currency> tryFromDouble(double value)
    {
        const double scaled = value * kScale;
        // Also false for NaN; rounding cannot reach 2^63 from below it.
        if (!(std::fabs(scaled) < 9223372036854775808.0))
            return std::nullopt;
        return fromUnits(roundHalfEven(scaled));
    }
    static Currency fromInt(int64_t value);
    static constexpr Currency max() { return fromUnits(kMaxUnits); }
    static constexpr Currency min() { return fromUnits(-kMaxUnits); }

    constexpr int64_t units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / kScale; }

    Currency operator+(Currency o) const
    {
        int64_t sum;
        // Within the range both ways: -kMaxUnits is the lowest amount.
        if (__builtin_add_overflow(units_, o.units_, &sum) || sum < -kMaxUnits)
            throwRangeError();
        return fromUnits(sum);
    }
    Currency operator-(Currency o) const;
    // Within the range, which is symmetric, negation cannot overflow.
    Currency operator-() const { return fromUnits(-units_); }
    Currency &operator+=(Currency o) { return *this = *this + o; }
    Currency &operator-=(Currency o) { return *this = *this - o; }
    // Adding a floating-point money field: the field is converted first.
    Currency &operator+=(double v) { return *this += fromDouble(v); }

    Currency operator*(double factor) const;
    // Division by a count (averages); a division by zero gives zero.
    Currency operator/(int64_t divisor) const;
    // Ratio of two amounts, rounded to four decimals; zero when o is zero.
    Currency dividedBy(Currency o) const;

    bool operator==(const Currency &o) const = default;
    auto operator<=>(const Currency &o) const = default;

    // Text with the given number of decimals (an exact half rounded away from zero), decimal
    // comma, no thousands separator: "1234,50".
    QString toString(int decimals = 2) const;

private:
    // Rounds a scaled value to a whole number of units, ties to even whatever the floating-point
    // rounding mode is; the caller keeps |scaled| below 2^63.
    static int64_t roundHalfEven(double scaled)
    {
        // A whole number of units is its own rounding: most stored money, and every double from 2^52
        // on. Below 2^52 the fraction scaled - floor(scaled) is exact.
        const auto whole = static_cast<int64_t>(scaled);
        if (static_cast<double>(whole) == scaled)
            return whole;
        const double below = std::floor(scaled);
        const double fraction = scaled - below;
        double r = below;
        if (fraction > 0.5 || (fraction == 0.5 && (static_cast<int64_t>(below) & 1) != 0))
            r = below + 1.0;
        return static_cast<int64_t>(r);
    }

    [[noreturn]] static void throwRangeError();
    int64_t units_ = 0;
};

// Rounds numerator/denominator to the nearest integer, ties to even.
int64_t divideRoundHalfEven(int64_t numerator, int64_t denominator);

} // namespace base
