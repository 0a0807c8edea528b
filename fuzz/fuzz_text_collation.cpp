// The German collation over any bytes another program may have stored: a total order in which two
// texts compare equal only when they are the same bytes, agreeing with the texts as they are shown
// and with the storage's plain order where the layer reads its index instead, and of the sort keys. Three
// texts per input: the first two bytes give the lengths of the first and the second, the rest is the third.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QString>

#include "dbe/detail/TextCollation.h"

namespace {

int sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

void check(bool holds)
{
    if (!holds)
        std::abort();
}

int compareBytes(const std::string &a, const std::string &b)
{
    return sign(dbe::detail::compareTextUtf8(a.data(), static_cast<int>(a.size()), b.data(),
                                             static_cast<int>(b.size())));
}

int plainOrder(const std::string &a, const std::string &b)
{
    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    return c != 0 ? sign(c) : (a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const char *p = reinterpret_cast<const char *>(data) + 2;
    size_t rest = size - 2;
    const size_t la = std::min<size_t>(data[0], rest);
    const std::string a(p, la);
    const size_t lb = std::min<size_t>(data[1], rest - la);
    const std::string b(p + la, lb);
    const std::string c(p + la + lb, rest - la - lb);
    const std::string texts[] = {a, b, c};

    for (const std::string &x : texts) {
        check(compareBytes(x, x) == 0);
        // Shown as read: a valid text comes back as its own bytes, the mark kept.
        const QString shown = dbe::detail::storedText(x.data(), static_cast<int>(x.size()));
        const QByteArray again = shown.toUtf8();
        const bool utf8 = again.size() == static_cast<qsizetype>(x.size()) &&
                          std::memcmp(again.constData(), x.data(), x.size()) == 0;
        for (const std::string &y : texts) {
            const int xy = compareBytes(x, y);
            check(xy == -compareBytes(y, x));
            check((xy == 0) == (x == y));
            // The texts as shown are ordered the same, up to the tie of texts read the same.
            const QString shownY = dbe::detail::storedText(y.data(), static_cast<int>(y.size()));
            const int asShown = sign(dbe::detail::compareText(shown, shownY));
            check(asShown == xy || asShown == 0);
            const QByteArray againY = shownY.toUtf8();
            if (utf8 && againY.size() == static_cast<qsizetype>(y.size()) &&
                std::memcmp(againY.constData(), y.data(), y.size()) == 0)
                check(asShown == xy);
            // Where both lie in one plain-order set, the storage's order is the collation's.
            const unsigned sets = dbe::detail::plainOrderSetsUtf8(x.data(), static_cast<int>(x.size())) &
                                  dbe::detail::plainOrderSetsUtf8(y.data(), static_cast<int>(y.size()));
            if (sets != 0)
                check(plainOrder(x, y) == xy);
            // An index on the sort keys reads in the collation's order.
            const QByteArray kx = dbe::detail::sortKeyUtf8(x.data(), static_cast<int>(x.size()));
            const QByteArray ky = dbe::detail::sortKeyUtf8(y.data(), static_cast<int>(y.size()));
            check(plainOrder(kx.toStdString(), ky.toStdString()) == xy);
            for (const std::string &z : texts)
                if (xy <= 0 && compareBytes(y, z) <= 0)
                    check(compareBytes(x, z) <= 0);
        }
    }
    return 0;
}
