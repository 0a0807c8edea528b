/*
 * Implements a tagged value that is Null, Text, Number, Date or Bool, along with text-to-number
 * readers. The factories set the kind and its one payload; Date keeps its day count in `number`.
 * toText, toNumber and toBool convert each kind, using the German formatting helpers for text.
 * tolerantNumber reads a leading number loosely. valueNumber parses plain decimal input with
 * std::from_chars and passes anything else to parseValueFloat.
 */
#include "reportengine/model/Value.h"

#include <charconv>
#include <cstring>

#include <QHash>

#include "base/GermanFormat.h"

namespace tb {

Value Value::ofText(const QString &text)
{
    Value v;
    v.kind = Kind::Text;
    v.text = text;
    return v;
}

Value Value::ofNumber(double number)
{
    Value v;
    v.kind = Kind::Number;
    v.number = number;
    return v;
}

Value Value::ofDate(double dayCount)
{
    Value v;
    v.kind = Kind::Date;
    v.number = dayCount;
    return v;
}

Value Value::ofBool(bool flag)
{
    Value v;
    v.kind = Kind::Bool;
    v.flag = flag;
    return v;
}

Value Value::null()
{
    Value v;
    v.kind = Kind::Null;
    return v;
}

QString Value::toText() const
{
    switch (kind) {
    case Kind::Null:
        return {};
    case Kind::Text:
        return text;
    case Kind::Number:
        return base::de::formatGeneral(number);
    case Kind::Date: {
        // A column of dates repeats its days: each day's text is made once (per thread; the
        // oldest go when they are many).
        constexpr qsizetype kKept = 4096;
        // The key is the double's bit pattern, so two dates differing only in their time of day
        // get separate entries; memcpy reads the bits without breaking aliasing rules.
        thread_local QHash<quint64, QString> texts;
        quint64 bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        const auto it = texts.constFind(bits);
        if (it != texts.cend())
            return *it;
        // Once 4096 texts are held, the whole table is emptied before the new text goes in.
        if (texts.size() >= kKept)
            texts.clear();
        return *texts.insert(bits, base::de::formatDateTime(number));
    }
    case Kind::Bool:
        return base::de::boolText(flag);
    }
    return {};
}

double Value::toNumber() const
{
    switch (kind) {
    case Kind::Null:
        return 0;
    case Kind::Text:
        return tolerantNumber(text);
    case Kind::Number:
    case Kind::Date:
        return number;
    case Kind::Bool:
        return flag ? 1 : 0;
    }
    return 0;
}

bool Value::toBool() const
{
    switch (kind) {
    case Kind::Null:
        return false;
    case Kind::Text: {
        // A recognised boolean word decides; any other text counts as true when it is not blank,
        // e.g. "abc" is true and "  " is false.
        if (auto b = base::de::parseBool(text.trimmed()))
            return *b;
        return !text.trimmed().isEmpty();
    }
    case Kind::Number:
    case Kind::Date:
        return number != 0;
    case Kind::Bool:
        return flag;
    }
    return false;
}

double tolerantNumber(const QString &text)
{
    // Only a leading sign and a run of digits, dots, commas and spaces are read, and the rest is
    // ignored: "12,5 kg" gives 12.5.
    const QString s = text.trimmed();
    int i = 0;
    QString digits;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        digits += s[i++];
    while (i < s.size() && (s[i].isDigit() || s[i] == u'.' || s[i] == u',' || s[i] == u' '))
        digits += s[i++];
    digits.remove(u' ');
    const qsizetype lastComma = digits.lastIndexOf(u',');
    const qsizetype lastDot = digits.lastIndexOf(u'.');
    QString normal;
    if (lastComma >= 0 && lastDot >= 0) {
        // Both present: the later one is the decimal separator.
        const QChar thousands = lastComma > lastDot ? u'.' : u',';
        normal = digits;
        normal.remove(thousands);
        normal.replace(u',', u'.');
    } else if (lastComma >= 0) {
        // "1,234,567" has several commas and becomes 1234567; "3,5" becomes 3.5.
        normal = digits.count(u',') > 1 ? QString(digits).remove(u',') : QString(digits).replace(u',', u'.');
    } else if (lastDot >= 0 && digits.count(u'.') > 1) {
        // "1.234.567" becomes 1234567, while a single dot stays decimal: "1.234" is 1.234.
        normal = QString(digits).remove(u'.');
    } else {
        normal = digits;
    }
    bool ok = false;
    const double value = normal.toDouble(&ok);
    // Input with no readable number, such as "" or "-", gives 0.
    return ok ? value : 0;
}

std::optional<double> valueNumber(const QString &text)
{
    // An optional sign, ASCII digits with at most one decimal separator ("," or "."): the bytes
    // parseValueFloat hands to its reader, read by the same reader. Anything else goes to it.
    constexpr qsizetype kLongest = 64;
    char plain[kLongest];
    qsizetype size = 0;
    bool digit = false, separator = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Checked before each character is stored, so a 65th character sends the text to the
        // fallback.
        if (size == kLongest) {
            size = -1;
            break;
        }
        if (c >= u'0' && c <= u'9') {
            digit = true;
            plain[size++] = char(c);
        } else if ((c == u',' || c == u'.') && !separator) {
            separator = true;
            plain[size++] = '.';
        } else if ((c == u'-' || c == u'+') && i == 0) {
            plain[size++] = char(c);
        } else {
            size = -1;
            break;
        }
    }
    if (size > 0 && digit) {
        // The leading '+' is skipped, since from_chars does not accept it.
        const char *first = plain[0] == '+' ? plain + 1 : plain;
        double value = 0;
        const auto read = std::from_chars(first, plain + size, value);
        // The value is used only if the whole buffer was consumed; "-" has no digit and goes to
        // parseValueFloat.
        if (read.ec == std::errc() && read.ptr == plain + size)
            return value;
    }
    return base::de::parseValueFloat(text);
}

} // namespace tb
