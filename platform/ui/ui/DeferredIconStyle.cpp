/*
 * Returns the four listed standard icons, when asked for without an option, as deferred icons
 * whose closure asks the base style; all other requests go to BandedStyle.
 */
#include "ui/DeferredIconStyle.h"

#include <QPointer>
#include <QWidget>

#include "ui/DeferredIcon.h"

namespace ui {

DeferredIconStyle::DeferredIconStyle(const QString &baseKey) : BandedStyle(baseKey) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap pixmap, const QStyleOption *option,
                                      const QWidget *widget) const
{
    switch (pixmap) {
    case SP_ToolBarHorizontalExtensionButton:
    case SP_ToolBarVerticalExtensionButton:
    case SP_ArrowLeft:
    case SP_ArrowRight:
        // Icons the base style always has, asked for without an option.
        if (!option)
            return deferredIcon([style = QPointer<QStyle>(baseStyle()), pixmap,
                                 owner = QPointer<QWidget>(const_cast<QWidget *>(widget))] {
                // Held as QPointers: a closure run after the style is gone gives an empty icon,
                // and one run after the widget is gone passes null.
                return style ? style->standardIcon(pixmap, nullptr, owner) : QIcon();
            });
        break;
    default:
        break;
    }
    return BandedStyle::standardIcon(pixmap, option, widget);
}

} // namespace ui
