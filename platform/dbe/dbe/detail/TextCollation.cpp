#include "dbe/detail/TextCollation.h"

#include <array>
#include <cstring>
#include <type_traits>

#include <QStringDecoder>

#include "dbe/Errors.h"

namespace dbe::detail {

namespace {

// Base letters of U+00C0..U+017F, one entry per code point: one or two letters, or "" where the
// code point stays itself (× and ÷).
// clang-format off
constexpr std::array<const char *, 0xC0> kLatinFold = {
    // U+00C0 À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    // U+00D0 Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "ss",
    // U+00E0 à á â ã ä å æ ç è é ê ë ì í î ï
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    // U+00F0 ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y",
    // U+0100 Ā ā Ă ă Ą ą Ć ć Ĉ ĉ Ċ ċ Č č Ď ď
    "a", "a", "a", "a", "a", "a", "c", "c", "c", "c", "c", "c", "c", "c", "d", "d",
    // U+0110 Đ đ Ē ē Ĕ ĕ Ė ė Ę ę Ě ě Ĝ ĝ Ğ ğ
    "d", "d", "e", "e", "e", "e", "e", "e", "e", "e", "e", "e", "g", "g", "g", "g",
    // U+0120 Ġ ġ Ģ ģ Ĥ ĥ Ħ ħ Ĩ ĩ Ī ī Ĭ ĭ Į į
    "g", "g", "g", "g", "h", "h", "h", "h", "i", "i", "i", "i", "i", "i", "i", "i",
    // U+0130 İ ı Ĳ ĳ Ĵ ĵ Ķ ķ ĸ Ĺ ĺ Ļ ļ Ľ ľ Ŀ
    "i", "i", "ij", "ij", "j", "j", "k", "k", "k", "l", "l", "l", "l", "l", "l", "l",
    // U+0140 ŀ Ł ł Ń ń Ņ ņ Ň ň ŉ Ŋ ŋ Ō ō Ŏ ŏ
    "l", "l", "l", "n", "n", "n", "n", "n", "n", "n", "n", "n", "o", "o", "o", "o",
    // U+0150 Ő ő Œ œ Ŕ ŕ Ŗ ŗ Ř ř Ś ś Ŝ ŝ Ş ş
    "o", "o", "oe", "oe", "r", "r", "r", "r", "r", "r", "s", "s", "s", "s", "s", "s",
    // U+0160 Š š Ţ ţ Ť ť Ŧ ŧ Ũ ũ Ū ū Ŭ ŭ Ů ů
    "s", "s", "t", "t", "t", "t", "t", "t", "u", "u", "u", "u", "u", "u", "u", "u",
    // U+0170 Ű ű Ų ų Ŵ ŵ Ŷ ŷ Ÿ Ź ź Ż ż Ž ž ſ
    "u", "u", "u", "u", "w", "w", "y", "y", "y", "z", "z", "z", "z", "z", "z", "s",
};
// clang-format on

// Code points of a UTF-16 text.
class Utf16Points {
public:
    explicit Utf16Points(QStringView text) : p_(text.utf16()), end_(p_ + text.size()) {}
    bool atEnd() const { return p_ == end_; }
    char32_t next()
    {
        const char16_t c = *p_++;
        if (c >= 0xD800 && c < 0xDC00 && p_ != end_ && *p_ >= 0xDC00 && *p_ < 0xE000)
            return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(*p_++) - 0xDC00);
        return c;
    }

private:
    const char16_t *p_;
    const char16_t *end_;
};

// Code points of UTF-8 bytes; a broken sequence (truncated, overlong, a surrogate, beyond U+10FFFF)
// yields its bytes one by one.
class Utf8Points {
public:
    Utf8Points(const char *text, int length)
        : p_(reinterpret_cast<const unsigned char *>(text)), end_(p_ + (length > 0 ? length : 0))
    {
    }
    bool atEnd() const { return p_ == end_; }
    char32_t next()
    {
        const unsigned char c = *p_++;
        if (c < 0x80)
            return c;
        return sequence(c);
    }

private:
    // Out of line: most texts are ASCII, whose loop stays small.
    [[gnu::noinline]] char32_t sequence(unsigned char c)
    {
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (more == 0 || end_ - p_ < more)
            return c;
        char32_t cp = c & (0x3F >> more);
        for (int i = 0; i < more; ++i) {
            if ((p_[i] & 0xC0) != 0x80)
                return c;
            cp = (cp << 6) | (p_[i] & 0x3F);
        }
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[more] || (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF)
            return c;
        p_ += more;
        return cp;
    }

    const unsigned char *p_;
    const unsigned char *end_;
};

// The folded letters of a text, one at a time (a code point may give two).
template <class Points> class Folded {
public:
    explicit Folded(Points points) : points_(points) {}
    bool atEnd() const { return pending_ == nullptr && points_.atEnd(); }
    char32_t next()
    {
        if (pending_) {
            const char32_t c = static_cast<unsigned char>(*pending_++);
            if (*pending_ == '\0')
                pending_ = nullptr;
            return c;
        }
        const char32_t c = points_.next();
        if (c < 0x80)
            return c >= 'A' && c <= 'Z' ? c | 0x20 : c;
        if (c >= 0xC0 && c < 0x180) {
            const char *base = kLatinFold[c - 0xC0];
            if (*base == '\0')
                return c;
            if (base[1] != '\0')
                pending_ = base + 1;
            return static_cast<unsigned char>(base[0]);
        }
        switch (c) {
        case 0x1E9E: // capital sharp s
            pending_ = "s";
            return 's';
        case 0x0218: // Ș ș Ț ț (comma below)
        case 0x0219:
            return 's';
        case 0x021A:
        case 0x021B:
            return 't';
        default:
            return c;
        }
    }

private:
    Points points_;
    const char *pending_ = nullptr;
};

template <class Points> int compareFolded(Points a, Points b)
{
    Folded<Points> fa(a), fb(b);
    while (!fa.atEnd() && !fb.atEnd()) {
        const char32_t x = fa.next(), y = fb.next();
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (!fa.atEnd() || !fb.atEnd())
        return fa.atEnd() ? -1 : 1;
    return 0;
}

template <class Points> int compareWith(Points a, Points b)
{
    if (const int folded = compareFolded(a, b))
        return folded;
    // Equal as a reader sees them: the code points decide (unmarked before marked, upper before lower).
    while (!a.atEnd() && !b.atEnd()) {
        const char32_t x = a.next(), y = b.next();
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.atEnd() == b.atEnd())
        return 0;
    return a.atEnd() ? -1 : 1;
}

template <class Char> unsigned setsOf(const Char *p, const Char *end)
{
    unsigned sets = PlainUpper | PlainLower;
    for (; p != end && sets != 0; ++p) {
        const auto c = static_cast<std::make_unsigned_t<Char>>(*p);
        if (c >= 0x80)
            return 0;
        if (c >= 'A' && c <= 'Z')
            sets &= ~unsigned(PlainLower);
        else if (c >= '[' && c <= 'z')
            sets &= ~unsigned(PlainUpper);
    }
    return sets;
}

} // namespace

int compareText(QStringView a, QStringView b)
{
    return compareWith(Utf16Points(a), Utf16Points(b));
}

int compareTextIgnoringCase(QStringView a, QStringView b)
{
    return compareFolded(Utf16Points(a), Utf16Points(b));
}

int compareTextUtf8(const char *a, int aLength, const char *b, int bLength)
{
    // An ASCII start both texts share needs no decoding (most keys are plain ASCII), and a first
    // difference in ASCII letters of another name decides at once.
    const auto *x = reinterpret_cast<const unsigned char *>(a);
    const auto *y = reinterpret_cast<const unsigned char *>(b);
    const int n = aLength < bLength ? aLength : bLength;
    int i = 0;
    while (i < n && x[i] == y[i] && x[i] < 0x80)
        ++i;
    if (i == n) // one is the start of the other; every code point folds to at least one letter
        return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
    if (x[i] < 0x80 && y[i] < 0x80) {
        const unsigned char fx = x[i] >= 'A' && x[i] <= 'Z' ? x[i] | 0x20 : x[i];
        const unsigned char fy = y[i] >= 'A' && y[i] <= 'Z' ? y[i] | 0x20 : y[i];
        if (fx != fy)
            return fx < fy ? -1 : 1;
    }
    if (const int c = compareWith(Utf8Points(a + i, aLength - i), Utf8Points(b + i, bLength - i)))
        return c;
    // Read the same (one of them is no UTF-8): the bytes decide.
    const int m = std::memcmp(x + i, y + i, static_cast<size_t>(n - i));
    if (m != 0)
        return m < 0 ? -1 : 1;
    return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

namespace {

// Each value in its UTF-8 form, which keeps the order of values up to U+10FFFF (a surrogate's too),
// and no form begins with a zero byte but that of U+0000 and U+0001, which are escaped: a zero byte
// then ends the sequence before every value that could follow it, so a sequence comes before any
// longer one it begins.
void appendSequence(QByteArray &key, char32_t c)
{
    if (c < 0x02) {
        key += '\x01';
        key += static_cast<char>(c + 1);
    } else if (c < 0x80) {
        key += static_cast<char>(c);
    } else if (c < 0x800) {
        key += static_cast<char>(0xC0 | (c >> 6));
        key += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        key += static_cast<char>(0xE0 | (c >> 12));
        key += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        key += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        key += static_cast<char>(0xF0 | (c >> 18));
        key += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        key += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        key += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

QByteArray sortKeyUtf8(const char *text, int length)
{
    const int n = length > 0 ? length : 0;
    QByteArray key;
    key.reserve(3 * n + 2);
    for (Folded<Utf8Points> f{Utf8Points(text, n)}; !f.atEnd();)
        appendSequence(key, f.next());
    key += '\0';
    for (Utf8Points p(text, n); !p.atEnd();)
        appendSequence(key, p.next());
    key += '\0';
    key.append(text, n);
    return key;
}

namespace {

// Whether the bytes are ASCII, looked at eight at a time: most stored texts (numbers, plates,
// receipt numbers) are, and they need neither the UTF-8 check nor its decoder.
bool isAscii(const char *text, int length)
{
    constexpr quint64 high = 0x8080808080808080ULL;
    int i = 0;
    for (; i + 8 <= length; i += 8) {
        quint64 word;
        std::memcpy(&word, text + i, sizeof word);
        if (word & high)
            return false;
    }
    unsigned char rest = 0;
    for (; i < length; ++i)
        rest |= static_cast<unsigned char>(text[i]);
    return rest < 0x80;
}

} // namespace

QString storedText(const char *text, int length)
{
    if (length <= 0)
        return QString::fromUtf8(text, 0);
    if (isAscii(text, length))
        return QString::fromLatin1(text, length);
    // The plain decoder drops a leading mark and shows a broken sequence as U+FFFD: only texts
    // without either are read by it (most are).
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    const bool mark = length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    if (!mark && QByteArrayView(text, length).isValidUtf8())
        return QString::fromUtf8(text, length);
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(QByteArrayView(text, length));
    if (!utf8.hasError())
        return decoded;
    decoded.clear();
    for (Utf8Points points(text, length); !points.atEnd();) {
        const char32_t c = points.next();
        if (c >= 0x10000) {
            decoded += QChar(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            decoded += QChar(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            decoded += QChar(static_cast<char16_t>(c));
        }
    }
    return decoded;
}

unsigned plainOrderSets(QStringView text)
{
    return setsOf(text.utf16(), text.utf16() + text.size());
}

unsigned plainOrderSetsUtf8(const char *text, int length)
{
    return setsOf(text, text + (length > 0 ? length : 0));
}

QString plainLowerBound(QStringView text, unsigned set)
{
    // The folded letters of the text as far as the set can spell them: a text of the set at or after
    // `text` folds to at least these, and folding is monotone on the set.
    QString bound;
    for (Folded<Utf16Points> f{Utf16Points(text)}; !f.atEnd();) {
        char32_t c = f.next();
        if (c >= 0x80 || (c >= 'A' && c <= 'Z')) // folded letters are small
            break;
        if (set & PlainUpper) {
            if (c >= 'a' && c <= 'z')
                c &= ~char32_t(0x20);
            else if (c >= '[' && c <= '`')
                break;
        }
        bound += QChar(static_cast<char16_t>(c));
    }
    return bound;
}

} // namespace dbe::detail
