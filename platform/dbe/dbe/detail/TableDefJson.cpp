/*
 * Converts a table definition to and from its catalogue JSON entry. Writing builds a QJsonObject
 * through toJson and serialises it compactly. Reading first tries EntryReader, which parses the
 * raw bytes of entries shaped as the writer makes them. When it gives nothing, reading falls back
 * to a full QJsonDocument parse read by fromObject. EntryReader takes only input it reads exactly
 * as fromObject would, so where it succeeds the two paths agree.
 */
#include "dbe/detail/TableDefJson.h"

#include <initializer_list>
#include <limits>
#include <optional>

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace dbe::detail {

namespace {

QJsonObject toJson(const TableDef &def)
{
    QJsonObject o;
    o["name"] = def.name;
    o["alias"] = def.alias;
    QJsonArray fields;
    for (const FieldDef &f : def.fields) {
        QJsonObject fo;
        fo["name"] = f.name;
        fo["type"] = static_cast<int>(f.type);
        fo["size"] = f.size;
        fo["required"] = f.required;
        // min, max and default are written only when valid, so any field carrying them is declined
        // by EntryReader, whose field keys are only name, type, size and required.
        if (f.minValue.isValid())
            fo["min"] = QJsonValue::fromVariant(f.minValue);
        if (f.maxValue.isValid())
            fo["max"] = QJsonValue::fromVariant(f.maxValue);
        if (f.defaultValue.isValid())
            fo["default"] = QJsonValue::fromVariant(f.defaultValue);
        fields.append(fo);
    }
    o["fields"] = fields;
    o["primaryKey"] = QJsonArray::fromStringList(def.primaryKey);
    QJsonArray indexes;
    for (const IndexDef &i : def.indexes) {
        QJsonObject io;
        io["name"] = i.name;
        io["fields"] = QJsonArray::fromStringList(i.fields);
        io["options"] = static_cast<int>(i.options);
        indexes.append(io);
    }
    o["indexes"] = indexes;
    return o;
}

// A value that is no array gives an empty list, and a non-text element gives an empty string in
// its place, so the positions of the elements are kept.
QStringList toStringList(const QJsonValue &v)
{
    QStringList out;
    const QJsonArray a = v.toArray();
    out.reserve(a.size());
    for (const QJsonValue &e : a)
        out << e.toString();
    return out;
}

// Missing keys give defaults: an empty text, 0 for type, size and options, and false for required.
// min, max and default stay invalid QVariants unless their key is present.
TableDef fromObject(const QJsonObject &o)
{
    TableDef def;
    def.name = o.value(QLatin1StringView("name")).toString();
    def.alias = o.value(QLatin1StringView("alias")).toString();
    const QJsonArray fields = o.value(QLatin1StringView("fields")).toArray();
    def.fields.reserve(fields.size());
    for (const QJsonValue &fv : fields) {
        const QJsonObject fo = fv.toObject();
        FieldDef f;
        f.name = fo.value(QLatin1StringView("name")).toString();
        f.type = static_cast<FieldType>(fo.value(QLatin1StringView("type")).toInt());
        f.size = fo.value(QLatin1StringView("size")).toInt();
        f.required = fo.value(QLatin1StringView("required")).toBool();
        if (const QJsonValue v = fo.value(QLatin1StringView("min")); !v.isUndefined())
            f.minValue = v.toVariant();
        if (const QJsonValue v = fo.value(QLatin1StringView("max")); !v.isUndefined())
            f.maxValue = v.toVariant();
        if (const QJsonValue v = fo.value(QLatin1StringView("default")); !v.isUndefined())
            f.defaultValue = v.toVariant();
        def.fields << f;
    }
    def.primaryKey = toStringList(o.value(QLatin1StringView("primaryKey")));
    for (const QJsonValue &iv : o.value(QLatin1StringView("indexes")).toArray()) {
        const QJsonObject io = iv.toObject();
        IndexDef i;
        i.name = io.value(QLatin1StringView("name")).toString();
        i.fields = toStringList(io.value(QLatin1StringView("fields")));
        i.options = static_cast<unsigned>(io.value(QLatin1StringView("options")).toInt());
        def.indexes << i;
    }
    return def;
}

// The entries tableDefToJson writes, read straight from their bytes: opening a table reads its
// entry, and the general reader builds a whole document first. It reads only what it can read
// exactly as the general reader does (plain ASCII texts without escapes, whole numbers in the
// range of int, the keys written, each once, with the types written, no validity values) and
// gives nothing for anything else, which the general reader then reads. No recursion: the
// entry's shape is fixed.
class EntryReader {
public:
    explicit EntryReader(const QByteArray &json) : p_(json.constData()), end_(p_ + json.size()) {}

    std::optional<TableDef> read()
    {
        TableDef def;
        // The lambda receives the index of the matched key in this list, so the cases below must
        // follow its order.
        const bool read = object({"name", "alias", "primaryKey", "fields", "indexes"}, [&](int key) {
            switch (key) {
            case 0:
                return text(def.name);
            case 1:
                return text(def.alias);
            case 2:
                return texts(def.primaryKey);
            case 3:
                return array([&] {
                    FieldDef &f = def.fields.emplace_back();
                    // This matches the 0 that fromObject gets from toInt for a missing "type", so
                    // a field object without that key reads the same both ways.
                    f.type = static_cast<FieldType>(0);
                    return fieldObject(f);
                });
            default:
                return array([&] { return indexObject(def.indexes.emplace_back()); });
            }
        });
        space();
        // Only whitespace may follow the object. Any failure discards the whole partly filled def,
        // including elements emplaced before their parse failed.
        if (!read || p_ != end_)
            return std::nullopt;
        return def;
    }

private:
    const char *p_;
    const char *end_;

    void space()
    {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
    }

    bool take(char c)
    {
        space();
        if (p_ == end_ || *p_ != c)
            return false;
        ++p_;
        return true;
    }

    bool takeWord(QByteArrayView word)
    {
        space();
        // The word is matched as a prefix, so "truex" passes here, but the separator or closing
        // bracket expected next then fails.
        if (end_ - p_ < word.size() || QByteArrayView(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    bool plainText(QByteArrayView &out)
    {
        if (!take('"'))
            return false;
        const char *start = p_;
        for (; p_ != end_ && *p_ != '"'; ++p_)
            if (*p_ < 0x20 || *p_ > 0x7e || *p_ == '\\')
                return false;
        if (p_ == end_)
            return false;
        out = QByteArrayView(start, p_ - start);
        ++p_;
        return true;
    }

    bool text(QString &out)
    {
        QByteArrayView bytes;
        if (!plainText(bytes))
            return false;
        out = QString::fromLatin1(bytes);
        return true;
    }

    bool number(int &out)
    {
        space();
        const bool negative = p_ != end_ && *p_ == '-';
        if (negative)
            ++p_;
        const char *start = p_;
        qint64 n = 0;
        for (; p_ != end_ && *p_ >= '0' && *p_ <= '9'; ++p_) {
            // Stops before an eleventh digit. Ten digits fit in qint64, so the range check below
            // catches the rest: "-2147483648" is read, "2147483648" is declined.
            if (p_ - start == 10)
                return false;
            n = n * 10 + (*p_ - '0');
        }
        // Nothing that would be a fraction, an exponent or a leading zero.
        if (p_ == start || (*start == '0' && p_ - start > 1) ||
            (p_ != end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E')))
            return false;
        if (negative)
            n = -n;
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(n);
        return true;
    }

    bool boolean(bool &out)
    {
        if (takeWord("true"))
            out = true;
        else if (takeWord("false"))
            out = false;
        else
            return false;
        return true;
    }

    template <typename Element> bool array(Element element)
    {
        if (!take('['))
            return false;
        if (take(']'))
            return true;
        // "[a,]" fails because the element parser meets ']'.
        do {
            if (!element())
                return false;
        } while (take(','));
        return take(']');
    }

    bool texts(QStringList &out)
    {
        return array([&] { return text(out.emplace_back()); });
    }

    // A member's key is one of `keys`, each read once: another key, or one twice, gives nothing.
    template <typename Member> bool object(std::initializer_list<QByteArrayView> keys, Member member)
    {
        if (!take('{'))
            return false;
        // An empty object is accepted and leaves the target at its defaults, as fromObject does
        // for an object without keys.
        if (take('}'))
            return true;
        unsigned seen = 0;
        do {
            QByteArrayView key;
            if (!plainText(key) || !take(':'))
                return false;
            int k = 0;
            for (const QByteArrayView known : keys) {
                if (known == key)
                    break;
                ++k;
            }
            // A key outside the list, or one already seen in the bitmask, declines the entry. A
            // repeated list key would otherwise append its elements twice.
            if (k == static_cast<int>(keys.size()) || (seen & (1u << k)) != 0)
                return false;
            seen |= 1u << k;
            if (!member(k))
                return false;
        } while (take(','));
        return take('}');
    }

    bool fieldObject(FieldDef &f)
    {
        return object({"name", "type", "size", "required"}, [&](int key) {
            switch (key) {
            case 0:
                return text(f.name);
            case 1: {
                int type = 0;
                if (!number(type))
                    return false;
                f.type = static_cast<FieldType>(type);
                return true;
            }
            case 2:
                return number(f.size);
            default:
                return boolean(f.required);
            }
        });
    }

    bool indexObject(IndexDef &i)
    {
        return object({"name", "fields", "options"}, [&](int key) {
            switch (key) {
            case 0:
                return text(i.name);
            case 1:
                return texts(i.fields);
            default: {
                int options = 0;
                if (!number(options))
                    return false;
                // A negative number becomes a large unsigned value, the same cast fromObject
                // applies to toInt's result.
                i.options = static_cast<unsigned>(options);
                return true;
            }
            }
        });
    }
};

} // namespace

QByteArray tableDefToJson(const TableDef &def)
{
    return QJsonDocument(toJson(def)).toJson(QJsonDocument::Compact);
}

TableDef tableDefFromJson(const QByteArray &json)
{
    // An entry the byte reader declines, including malformed JSON, is read again in full.
    if (std::optional<TableDef> def = EntryReader(json).read())
        return std::move(*def);
    return tableDefFromJsonDocument(json);
}

TableDef tableDefFromJsonDocument(const QByteArray &json)
{
    // Bytes that are no JSON object give a null or non-object document, whose object() is empty,
    // so the result is an empty TableDef.
    return fromObject(QJsonDocument::fromJson(json).object());
}

} // namespace dbe::detail
