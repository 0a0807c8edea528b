/*
 * Out-of-line Currency operations. Differences, products and ratios are worked out in 128-bit or
 * double intermediates, rounded to whole units with ties to even, and passed through checked(),
 * which throws CurrencyRangeError outside ±kMaxUnits. toString rounds an exact half away from zero
 * instead.
 */
#include "base/Currency.h"

#include <cmath>
#include <cstdlib>

namespace base {

// 128-bit intermediate for ratios, so units * 10000 cannot overflow.
__extension__ typedef __int128 Int128;

// A zero denominator gives 0. For 7/2, q=3, r=1 and twice=2 equals the denominator with q odd, so
// the result is 4; 5/2 keeps 2; -7/2 has q=-3, r=-1, so the result is -4.
int64_t divideRoundHalfEven(int64_t numerator, int64_t denominator)
{
    if (denominator == 0)
        return 0;
    // Flipping both signs keeps the quotient and leaves a positive denominator for the comparisons
    // below.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    int64_t q = numerator / denominator;
    int64_t r = numerator % denominator; // same sign as numerator
    int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > denominator || (twice == denominator && (q % 2) != 0))
        q += numerator < 0 ? -1 : 1;
    return q;
}

CurrencyRangeError::CurrencyRangeError()
    : std::range_error(QStringLiteral("Der Betrag liegt außerhalb des erlaubten Bereichs von %1 bis %2")
                           .arg(Currency::min().toString(4), Currency::max().toString(4))
                           .toStdString())
{
}

namespace {

Currency checked(Int128 units)
{
    // kMaxUnits is INT64_MAX, so the range is symmetric and INT64_MIN itself is refused.
    if (units > Currency::kMaxUnits || units < -Currency::kMaxUnits)
        throw CurrencyRangeError();
    return Currency::fromUnits(static_cast<int64_t>(units));
}

// 2^63: the first magnitude of scaled units that no int64_t holds.
constexpr double kUnitsLimit = 9223372036854775808.0;

} // namespace

void Currency::throwRangeError()
{
    throw CurrencyRangeError();
}

Currency Currency::fromInt(int64_t value)
{
    return checked(static_cast<Int128>(value) * kScale);
}

Currency Currency::operator-(Currency o) const
{
    return checked(static_cast<Int128>(units_) - o.units_);
}

Currency Currency::operator*(double factor) const
{
    const double scaled = static_cast<double>(units_) * factor;
    // Written negated so that NaN and infinities fail here too, before roundHalfEven casts the
    // value.
    if (!(std::fabs(scaled) < kUnitsLimit))
        throw CurrencyRangeError();
    return checked(roundHalfEven(scaled));
}

Currency Currency::operator/(int64_t divisor) const
{
    // Unlike the other operations this does not go through checked(); a zero divisor gives zero
    // units through divideRoundHalfEven.
    return fromUnits(divideRoundHalfEven(units_, divisor));
}

Currency Currency::dividedBy(Currency o) const
{
    if (o.units_ == 0)
        return Currency();
    // The numerator is scaled by kScale so the quotient comes out in units: 3,0000 / 2,0000 is
    // 30000·10000 / 20000 = 15000 units, that is 1,5.
    Int128 num = static_cast<Int128>(units_) * kScale;
    Int128 den = o.units_;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    Int128 q = num / den;
    Int128 r = num % den;
    Int128 twice = 2 * (r < 0 ? -r : r);
    if (twice > den || (twice == den && (q % 2) != 0))
        q += num < 0 ? -1 : 1;
    return checked(q);
}

QString Currency::toString(int decimals) const
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 4)
        decimals = 4;
    // factor is 10^(4 - decimals). With 2 decimals it is 100, so 12345 units give 123 with rest 45
    // (1,23), and 12350 units give 124 (1,24).
    int64_t factor = 1;
    for (int i = decimals; i < 4; ++i)
        factor *= 10;
    // Shown amounts round an exact half away from zero, as every other figure
    // shown, printed or exported does (base::de::roundHalfAwayFromZero);
    // arithmetic keeps its ties to even.
    int64_t v = units_ / factor;
    const int64_t rest = units_ % factor; // same sign as units_
    if (2 * (rest < 0 ? -rest : rest) >= factor)
        v += units_ < 0 ? -1 : 1;
    bool negative = v < 0;
    // The magnitude is taken without negating v directly, so even the lowest int64_t value does
    // not overflow.
    uint64_t a = negative ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v);
    uint64_t div = 1;
    for (int i = 0; i < decimals; ++i)
        div *= 10;
    QString text = QString::number(a / div);
    if (decimals > 0)
        text += QLatin1Char(',') + QString::number(a % div).rightJustified(decimals, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace base
