/*
 * Public entry points that pass both text comparisons unchanged to the layer's internal collation.
 */
#include "dbe/TextOrder.h"

#include "dbe/detail/TextCollation.h"

namespace dbe {

int CompareText(QStringView a, QStringView b)
{
    return detail::compareText(a, b);
}

int CompareTextIgnoringCase(QStringView a, QStringView b)
{
    return detail::compareTextIgnoringCase(a, b);
}

} // namespace dbe
