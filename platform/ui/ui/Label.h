#pragma once

#include <optional>

#include <QFont>
#include <QLabel>
#include <QMargins>

namespace ui {

// A label that measures a line of plain text once for its size hints. Qt's
// label lays its text out three times for them (for no width, any width and
// the narrowest), which for a line that never wraps gives one size three
// times; a form's many labels spent most of the laying out of the window
// there. A label of anything else (rich text, wrapping, a picture, a mnemonic,
// selectable text, no text) is measured as Qt's label does. It is a QLabel to
// everything that looks (no meta-object of its own).
class Label : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // The size of the one line, or nothing where Qt's label measures.
    std::optional<QSize> lineSize() const;

    // What the size of the line depends on, with the size.
    struct Measured {
        QString text;
        QFont font;
        Qt::Alignment alignment;
        int indent = 0, margin = 0, frameWidth = 0;
        QMargins contents;
        QSize minimum;
        QSize size;
        bool operator==(const Measured &other) const
        {
            return text == other.text && font == other.font && alignment == other.alignment &&
                   indent == other.indent && margin == other.margin && frameWidth == other.frameWidth &&
                   contents == other.contents && minimum == other.minimum;
        }
    };
    mutable std::optional<Measured> measured_;
};

} // namespace ui
