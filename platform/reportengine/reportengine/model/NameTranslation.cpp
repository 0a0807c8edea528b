#include "reportengine/model/NameTranslation.h"

#include <algorithm>

namespace tb {

QString translateName(const QString &name)
{
    const auto allowed = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.'; };
    // Most names need nothing: they are handed on as they are, without a copy.
    const auto first = std::find_if_not(name.cbegin(), name.cend(), allowed);
    if (first == name.cend())
        return name;
    QString out = name;
    for (auto c = out.begin() + (first - name.cbegin()); c != out.end(); ++c)
        if (!allowed(*c))
            *c = u'_';
    return out;
}

} // namespace tb
